"""The Windows game's rows: the zip ./windows.sh wrote, and the game under Wine
in a fresh prefix on the benchmarks' Xvfb (bench/frame_watch for its start,
bench/latency_probe for its pacing in play)."""

import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "windows"))
os.environ.setdefault("NIKU_WINDOWS_PACKAGE", os.path.join(ROOT, "build-windows", "niku-matsuri"))

from harness import Display  # noqa: E402
from programs import environment, watch  # noqa: E402
from table import median, pacing  # noqa: E402
from wine import EXE, PACKAGE, WinePrefix, copy_package  # noqa: E402

ZIP = os.path.join(os.path.dirname(PACKAGE), "niku-matsuri-windows.zip")
STARTS = 10
PLAY_SECONDS = 30


def run_wine(build, folder, figures, failed):
    if not os.path.exists(os.path.join(PACKAGE, EXE)) or not os.path.exists(ZIP):
        print(f"no Windows game in {PACKAGE}: run ./windows.sh first", file=sys.stderr)
        failed.append("the Windows rows (no ./windows.sh build)")
        return
    figures["wine.zip_mb"] = os.path.getsize(ZIP) / 1e6
    bench = os.path.join(build, "bench")
    display = Display()
    prefix = WinePrefix()
    try:
        game_dir = os.path.join(folder, "windows")
        copy_package(game_dir)
        env = environment(folder, display)
        game_env = dict(prefix.env, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
        game = ["wine", os.path.join(game_dir, EXE)]
        print("running frame_watch start under Wine ...", file=sys.stderr, flush=True)
        for start in range(STARTS + 1):  # the first starts Wine's services
            lock = dict(game_env, NIKU_MATSURI_LOCK=os.path.join(folder, f"wine-{start}.lock"))
            watch(game, [os.path.join(bench, "frame_watch"), f"wine{start}", "start", "{t}"], env,
                  game_dir, figures, failed, 60, lock)
        print("running latency_probe under Wine ...", file=sys.stderr, flush=True)
        lock = dict(game_env, NIKU_MATSURI_LOCK=os.path.join(folder, "wine-play.lock"))
        watch(game, [os.path.join(bench, "latency_probe"), "wine", "30", str(PLAY_SECONDS)], env,
              game_dir, figures, failed, 300, lock)
    finally:
        prefix.close()
        display.close()
        shutil.rmtree(os.path.join(folder, "windows"), ignore_errors=True)


def add_wine_rows(table):
    table.value("Windows: the zip a player downloads", "wine.zip_mb", "MB", 15, 2)
    starts = [table.get(f"startup.wine{start}.ms") for start in range(1, STARTS + 1)]
    starts = [value / 1000 for value in starts if value is not None]
    table.add(f"Windows under Wine: start to the title, median of {STARTS}",
              f"{median(starts):.2f} s (slowest {max(starts):.2f})" if len(starts) == STARTS else None,
              "≤ 1.5 s", len(starts) == STARTS and median(starts) <= 1.5)
    intervals = table.get("pacing.wine.intervals")
    spread, over, count = pacing(intervals) if intervals else (None, 0, 0)
    table.add(f"Windows under Wine: frame pacing in play, {PLAY_SECONDS} s",
              None if spread is None else f"spread {spread:.2f} ms; {over:.0f} of {count:.0f} over 25 ms",
              floor="")
