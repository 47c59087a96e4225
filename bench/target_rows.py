"""The other two targets' rows: the browser's (bench/web_bench.mjs plays the
site ./web.sh wrote in headless Chromium) and the Windows game's (the zip
./windows.sh wrote; the game under Wine in a fresh prefix on the benchmarks'
Xvfb, watched by bench/frame_watch and played by bench/latency_probe)."""

import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "windows"))
os.environ.setdefault("NIKU_WINDOWS_PACKAGE", os.path.join(ROOT, "build-windows", "niku-matsuri"))

from harness import Display  # noqa: E402
from programs import environment, watch  # noqa: E402
from table import median, pacing, read_figures  # noqa: E402
from wine import EXE, PACKAGE, WinePrefix, copy_package  # noqa: E402

SITE = os.environ.get("NIKU_WEB_SITE", os.path.join(ROOT, "build-web", "site"))
ZIP = os.path.join(os.path.dirname(PACKAGE), "niku-matsuri-windows.zip")
STARTS = 10
PLAY_SECONDS = 30


def run_wine(build, folder, figures, failed):
    if not os.path.exists(os.path.join(PACKAGE, EXE)) or not os.path.exists(ZIP):
        print(f"no Windows game in {PACKAGE}: run ./windows.sh first", file=sys.stderr)
        failed.append("the Windows rows (no ./windows.sh build)")
        return
    figures["wine.zip_mb"] = os.path.getsize(ZIP) / 1e6
    bench, game_dir = os.path.join(build, "bench"), os.path.join(folder, "windows")
    display, prefix = Display(), WinePrefix()
    try:
        copy_package(game_dir)
        env = environment(folder, display)
        game = ["wine", os.path.join(game_dir, EXE)]
        # Each start a lock of its own: a copy just ended may hold the last a moment longer.
        lock = lambda name: dict(prefix.env, DISPLAY=display.name, SDL_AUDIODRIVER="dummy",  # noqa: E731
                                 NIKU_MATSURI_LOCK=os.path.join(folder, f"wine-{name}.lock"))
        for start in range(STARTS + 1):  # the first starts Wine's services
            watch(game, [os.path.join(bench, "frame_watch"), f"wine{start}", "start", "{t}"], env,
                  game_dir, figures, failed, 60, lock(start))
        watch(game, [os.path.join(bench, "latency_probe"), "wine", "30", str(PLAY_SECONDS)], env,
              game_dir, figures, failed, 300, lock("play"))
    finally:
        prefix.close()
        display.close()
        shutil.rmtree(game_dir, ignore_errors=True)


def add_wine_rows(table):
    table.value("Windows: the zip a player downloads", "wine.zip_mb", "MB", 15, 2)
    starts = [table.get(f"startup.wine{start}.ms") / 1000 for start in range(1, STARTS + 1)
              if table.get(f"startup.wine{start}.ms") is not None]
    table.add(f"Windows under Wine: start to the title, median of {STARTS}",
              f"{median(starts):.2f} s (slowest {max(starts):.2f})" if len(starts) == STARTS else None,
              "≤ 1.5 s", len(starts) == STARTS and median(starts) <= 1.5)
    intervals = table.get("pacing.wine.intervals")
    spread, over, count = pacing(intervals) if intervals else (None, 0, 0)
    table.add(f"Windows under Wine: frame pacing in play, {PLAY_SECONDS} s",
              None if spread is None else f"spread {spread:.2f} ms; {over:.0f} of {count:.0f} over 25 ms")


def run_web(build, folder, figures, failed):
    """The browser benchmark, given the host build's pictures (for the screens it recognises)."""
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
