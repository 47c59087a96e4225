"""The browser build's rows: the site ./web.sh wrote, played in headless
Chromium by bench/web_bench.mjs (the bytes a first visit downloads, the time
to the first title frame fresh and cached, and a game's frames in the page)."""

import os
import subprocess
import sys

from table import read_figures

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SITE = os.environ.get("NIKU_WEB_SITE", os.path.join(ROOT, "build-web", "site"))

# The budgets.
DOWNLOAD_GZIP_MB = 6
FIRST_TITLE_FRESH_MS = 3000
FIRST_TITLE_CACHED_MS = 1000
PLAY_FRAME_MS = 4
FPS, FPS_TOLERANCE = 60, 1
SPREAD_MS = 1


def run_web(build, figures, failed):
    """Runs the browser benchmark on the host build's pictures (for the
    screens it recognises) when the site is there."""
    if not os.path.exists(os.path.join(SITE, "index.html")):
        print(f"no browser site in {SITE}: run ./web.sh first", file=sys.stderr)
        failed.append("web_bench.mjs (no site)")
        return
    print("running web_bench.mjs ...", file=sys.stderr, flush=True)
    env = dict(os.environ, NIKU_GAME_DIR=os.path.join(build, "game"), NIKU_WEB_SITE=SITE)
    result = subprocess.run(["node", os.path.join(ROOT, "bench", "web_bench.mjs")], env=env,
                            capture_output=True, text=True, timeout=900)
    if result.returncode != 0:
        failed.append("web_bench.mjs")
        sys.stderr.write(result.stderr)
    read_figures(result.stdout, figures)


def add_web_rows(table):
    path = table.get("web.present_path") or "?"
    table.value("Browser: bytes a first visit downloads, gzip (the page, script, wasm, data)",
                "web.download_gzip_mb", "MB", DOWNLOAD_GZIP_MB, digits=2)
    table.value("Browser: the same uncompressed", "web.download_mb", "MB", digits=2)
    table.value("Browser: navigation to the first title frame, fresh profile, median of 5",
                "web.first_title_fresh_ms", "ms", FIRST_TITLE_FRESH_MS)
    table.value("Browser: navigation to the first title frame, cached, median of 5",
                "web.first_title_cached_ms", "ms", FIRST_TITLE_CACHED_MS)
    table.value(f"Browser: play frame in the page ({path} path), resumed to presented, median",
                "web.play_frame_ms_median", "ms", PLAY_FRAME_MS, digits=2)
    table.value("Browser: the same, 99th percentile", "web.play_frame_ms_p99", "ms", digits=2)
    what = "Browser: frames a second over 18 s of play (four games)"
    fps = table.get("web.play_fps")
    if fps is None:
        table.missing(what)
    else:
        table.add(what, f"{fps:.2f}", f"{FPS} ± {FPS_TOLERANCE}", "",
                  table.check(what, abs(fps - FPS) <= FPS_TOLERANCE))
    table.value("Browser: spread of the intervals between the refreshes that show the frames",
                "web.play_spread_ms", "ms", SPREAD_MS, digits=2)
    table.value("Browser floor: the same spread for a bare page's animation frames",
                "web.floor_spread_ms", "ms", digits=2)
    table.value("Browser: intervals over 25 ms in those 18 s", "web.play_over_25ms", "")
    table.value("Browser floor: the same for the bare page", "web.floor_over_25ms", "")
    table.value("Browser: spread of the moments the page's script presents (not what is seen)",
                "web.play_present_call_spread_ms", "ms", digits=2)
