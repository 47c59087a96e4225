// The site served from 127.0.0.1 by a small server of our own, which counts
// what it sends (the tests of the kept site read it).
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

import { SITE } from "./basics.mjs";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// A static server of the site, as any would serve it: Last-Modified, and
// 304 to a browser that has the file already.
export class Server {
  constructor(site = SITE) {
    this.site = site;
    this.sent = {}; // bytes sent (bodies), by path
    this.server = http.createServer((request, response) => this.serve(request, response));
  }

  async start() {
    await new Promise((resolve) => this.server.listen(0, "127.0.0.1", resolve));
    this.url = `http://127.0.0.1:${this.server.address().port}/`;
    return this;
  }

  serve(request, response) {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(this.site, name);
    if (!file.startsWith(this.site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const modified = fs.statSync(file).mtime;
    modified.setMilliseconds(0);
    const since = request.headers["if-modified-since"];
    if (since && new Date(since) >= modified) {
      response.writeHead(304);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    this.sent[name] = (this.sent[name] || 0) + body.length;
    response.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": body.length,
      "Last-Modified": modified.toUTCString(),
    });
    response.end(body);
  }

  close() {
    this.server.close();
  }
}
