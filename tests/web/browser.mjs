// Debian's Chromium, headless, and one visit of the page in it: a fresh
// browser profile (its own storage), real key and touch input through the
// browser (puppeteer-core), screenshots of the canvas, and looks into the
// page.
//
// Looking into the page goes through the DevTools protocol without a user
// gesture: puppeteer's own evaluate counts as one and would let the page's
// sound start before any key.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

import { check, ROOT, sleep, waitUntil } from "./basics.mjs";
import { Image } from "./image.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(ROOT, "tools/web/package.json"));
const puppeteer = require("puppeteer-core");
const PROBE = fs.readFileSync(path.join(here, "probe.js"), "utf8");

let keptShots = 0;

export async function launchBrowser() {
  const args = [
    // The policy of a desktop browser: sound only after the page got a key
    // or a touch (headless Chromium would let it start at once).
    "--autoplay-policy=document-user-activation-required",
    // A machine without a graphics device, as a desktop browser runs there:
    // the page composed in software, and WebGL only through the software
    // rasteriser (which the game does not choose unless told to).
    "--disable-gpu",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--no-first-run",
    // Nothing but the page on the network: no updates, no sync, no lookups
    // of the browser maker's hosts.
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    ...(process.env.NIKU_CHROMIUM_FLAGS ? process.env.NIKU_CHROMIUM_FLAGS.split(" ") : []),
  ];
  if (process.getuid && process.getuid() === 0) {
    args.push("--no-sandbox");
  }
  return puppeteer.launch({
    executablePath: process.env.NIKU_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
  });
}

// The browser window the tests play in: room for a 640 x 480 canvas above
// the page's line of keys. A machine without a graphics device (as the
// tests' is) composes a larger canvas in software at a cost that grows with
// its pixels; the title's test looks at twice the size.
export const WINDOW = { width: 640, height: 520 };
export const WINDOW_TWICE = { width: 1280, height: 1000 };

// One visit of the page: a fresh profile (storage of its own) unless an
// earlier visit's context is given. `prepare(visit)` runs before the page
// is opened (to throttle its network, say).
export class Visit {
  constructor(browser, server, { viewport = WINDOW, context = null, query = "", calendar = null, prepare = null } = {}) {
    this.browser = browser;
    this.server = server;
    this.viewport = viewport;
    this.query = query;
    this.calendar = calendar;
    this.prepare = prepare;
    this.givenContext = context;
    this.problems = []; // console errors, page errors, failed requests
  }

  async open() {
    this.context = this.givenContext || (await this.browser.createBrowserContext());
    this.page = await this.context.newPage();
    await this.page.setViewport(this.viewport);
    await this.page.evaluateOnNewDocument(PROBE);
    if (this.calendar !== null) {
      // The calendar held at one moment (the clock the game's patterns are
      // seeded from; the page's own clock, performance.now(), runs on).
      await this.page.evaluateOnNewDocument(`Date.now = () => ${this.calendar};`);
    }
    // Errors, and warnings but the browser's own about SDL's audio node and
    // the probe's one look at the WebGL picture: the game's standard error
    // comes out as warnings (page.js), and the game says nothing there
    // unless something is wrong.
    this.page.on("console", (message) => {
      const text = message.text();
      if (message.type() === "error" ||
          (message.type() === "warn" && !/ScriptProcessorNode is deprecated|GPU stall due to ReadPixels/.test(text))) {
        this.problems.push(`console ${message.type()}: ${text}`);
      }
    });
    this.page.on("pageerror", (error) => this.problems.push(`page error: ${error.message}`));
    this.page.on("requestfailed", (request) => this.problems.push(`request failed: ${request.url()}`));
    this.page.on("response", (response) => {
      if (response.status() >= 400) {
        this.problems.push(`HTTP ${response.status()}: ${response.url()}`);
      }
    });
    this.cdp = await this.page.createCDPSession();
    if (this.prepare) {
      await this.prepare(this);
    }
    this.openedAt = Date.now();
    await this.page.goto(this.server.url + this.query);
    return this;
  }

  async reload() {
    this.openedAt = Date.now();
    await this.page.reload();
  }

  // The value of a script expression in the page, evaluated without a user
  // gesture (the page's sound must not take it for the player's key).
  async value(expression) {
    const result = await this.cdp.send("Runtime.evaluate", {
      expression,
      returnByValue: true,
      awaitPromise: true,
      userGesture: false,
    });
    if (result.exceptionDetails) {
      throw new Error(`${expression}: ${result.exceptionDetails.exception?.description || result.exceptionDetails.text}`);
    }
    return result.result.value;
  }

  // The canvas's place on the page, in CSS pixels.
  async canvasBox() {
    return this.value(`(() => { const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, pixels: [c.width, c.height] }; })()`);
  }

  // The canvas as the page shows it (full size).
  async canvasShot() {
    const box = await this.canvasBox();
    const data = await this.page.screenshot({
      clip: { x: box.x, y: box.y, width: box.width, height: box.height },
      captureBeyondViewport: false,
    });
    return Image.fromPng(Buffer.from(data));
  }

  // The picture at the game's own 640 x 480, each pixel from the middle
  // of its cell of the canvas.
  async shot() {
    return (await this.canvasShot()).resampled(640, 480);
  }

  async waitForScreen(predicate, timeoutMs, what) {
    let last = null;
    try {
      return await waitUntil(async () => {
        last = await this.shot();
        return predicate(last) ? last : null;
      }, timeoutMs, what, 150);
    } catch (failure) {
      if (last) {
        const kept = path.join(process.env.TMPDIR || "/tmp", `niku-web-last-${process.pid}-${++keptShots}.ppm`);
        last.savePpm(kept);
        failure.message += ` (last screenshot: ${kept})`;
      }
      throw failure;
    }
  }

  // Returns once the game has presented two more frames. A screenshot holds
  // the page's animation frames, which pace the game, for up to a few
  // hundred milliseconds after it is taken: a key pressed and let go within
  // that pause would fall between two of the game's looks at the keys.
  async live() {
    const frames = await this.value("window.nikuProbe.frames.length");
    const running = await this.value(`typeof NikuPage !== "undefined" && NikuPage.state() === "running"`);
    if (running) {
      await waitUntil(() => this.value(`window.nikuProbe.frames.length >= ${frames + 2}`), 2000,
                      "the game's frames to go on", 10).catch(() => {});
    }
  }

  // A key pressed and held for about 100 ms, as a finger does, once the
  // game runs its frames (live).
  async press(key, holdMs = 100, afterMs = 150) {
    await this.live();
    await this.page.keyboard.down(key);
    await sleep(holdMs);
    await this.page.keyboard.up(key);
    await sleep(afterMs);
  }

  async probe() {
    return this.value(`(() => { const p = window.nikuProbe; return { frames: p.frames.length,
      firstPicture: p.firstPicture, contextKind: p.contextKind,
      audio: { buffers: p.audio.buffers, loud: p.audio.loud, peak: p.audio.peak,
               rms: p.audio.samples ? Math.sqrt(p.audio.squares / p.audio.samples) : 0,
               state: p.audio.context ? p.audio.context.state : null } }; })()`);
  }

  // Presents (ms since navigation), the busy time of each frame and the
  // refresh that showed it (while one has), from `since` (ms since
  // navigation) on.
  async framesSince(since) {
    return this.value(`(() => { const p = window.nikuProbe; const out = { times: [], busy: [], shown: [] };
      p.frames.forEach((t, i) => { if (t >= ${since}) { out.times.push(t); out.busy.push(p.busy[i]);
        if (i < p.shown.length) { out.shown.push(p.shown[i]); } } });
      return out; })()`);
  }

  async now() {
    return this.value("performance.now()");
  }

  // The file the game keeps in the browser's storage (its in-memory copy).
  async keptFile(name) {
    return this.value(`(() => { try { return Module.FS.readFile("/save/${name}", { encoding: "utf8" }); }
      catch (e) { return null; } })()`);
  }

  checkNoProblems() {
    check(this.problems.length === 0, `the page had problems:\n  ${this.problems.join("\n  ")}`);
  }

  async close() {
    if (!this.givenContext && this.context) {
      await this.context.close();
    } else if (this.page) {
      await this.page.close();
    }
  }
}

// The visit most scenarios make: the page opened in a fresh profile at the
// usual window, `body(visit)` run, then no problems on the page; closed
// whatever happens.
export async function visiting(browser, server, body) {
  const visit = await new Visit(browser, server).open();
  try {
    await body(visit);
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
}
