#!/usr/bin/python3
"""Serves the browser build's site on 127.0.0.1, for a player on this
machine: any static web server would do; this one is Python's own, with
WebAssembly's content type (application/wasm, which lets the browser
compile the game while it downloads) whatever the system's list says.

    serve.py SITE [PORT]     (port 8000 by default)
"""

import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    def log_message(self, format, *args):  # quiet: the player needs no log
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve.py SITE [PORT]")
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
