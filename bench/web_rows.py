"""The browser's rows: the site ./web.sh wrote, played in headless Chromium
by bench/web_bench.mjs."""

import os
import subprocess
import sys

from table import read_figures

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SITE = os.environ.get("NIKU_WEB_SITE", os.path.join(ROOT, "build-web", "site"))


def run_web(build, folder, figures, failed):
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
    table.value("Browser: download of a first visit, gzip", "web.download_gzip_mb", "MB", 6, 2)
    table.value("Browser: navigation to the first title frame, fresh, median of 5",
                "web.first_title_fresh_ms", "ms", 1000)
    table.value("Browser: navigation to the first title frame, cached, median of 5",
                "web.first_title_cached_ms", "ms", 1000)
    table.value("Browser: play frame in the page, median", "web.play_frame_ms_median", "ms", 4, 2)
    fps = table.get("web.play_fps")
    table.add("Browser: frames a second in play", None if fps is None else f"{fps:.2f}", "60 ± 1",
              fps is not None and abs(fps - 60) <= 1)
    table.value("Browser: spread of the refreshes that show the frames", "web.play_spread_ms", "ms", 1, 2)
