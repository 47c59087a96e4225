"""What the pacer's early wake-up buys: the game in play with the pacer waking
early by all of its learnt margin (its own choice), by half of it and by none
(NIKU_MATSURI_PACER_EARLY 100, 50, 0), side by side on a quiet machine. For
each share: the game's CPU share of a core in play (bench/cpu_share), a
stretch of play timed from outside while keys are pressed (bench/latency_probe:
the spread of the presented intervals, the intervals over 25 ms, key to
screen), and the presented floor with the same share timed the same way
(floor_bench paced, bench/frame_watch), one after the other, so that each
share's spread is held to the floor's of its own stretch."""

import os
import sys

from harness import Display  # the e2e tests' Xvfb starter
from pacing_rows import SPREAD_MARGIN_MS
from programs import environment, watch
from table import percentile

SHARES = [100, 50, 0]
PLAY_SECONDS = 40
CPU_SECONDS = 20
PRESSES = 60


def run_tradeoff(build, folder, figures, failed):
    bench = os.path.join(build, "bench")
    game = [os.path.join(build, "game", "niku-matsuri")]
    floor = [os.path.join(bench, "floor_bench"), "paced", str(PLAY_SECONDS + 5)]
    display = Display()
    try:
        for share in SHARES:
            env = environment(folder, display)
            env["NIKU_MATSURI_PACER_EARLY"] = str(share)
            label = f"early{share}"
            print(f"running cpu_share, latency_probe and frame_watch {label} ...", file=sys.stderr, flush=True)
            watch(game, [os.path.join(bench, "cpu_share"), label, "play", str(CPU_SECONDS)],
                  env, folder, figures, failed, 600)
            watch(game, [os.path.join(bench, "latency_probe"), label, str(PRESSES), str(PLAY_SECONDS)],
                  env, folder, figures, failed, 900)
            watch(floor, [os.path.join(bench, "frame_watch"), label, str(PLAY_SECONDS)],
                  env, folder, figures, failed, PLAY_SECONDS + 60)
    finally:
        display.close()


def add_tradeoff_rows(table):
    """One row per share; the pacer's own share marked. A share meets the
    budgets when its spread is within the floor's of its stretch plus the
    margin, it has no more intervals over 25 ms than that floor, and key to
    screen is within 10 ms (median) and 18 ms (99th percentile)."""
    figures = table.figures
    for share in SHARES:
        label = f"early{share}"
        cpu = figures.get(f"cpu.{label}.percent")
        spread = figures.get(f"pacing.{label}.sd_ms")
        floor_spread = figures.get(f"pacing_present_floor.{label}.sd_ms")
        over = figures.get(f"pacing.{label}.over25")
        floor_over = figures.get(f"pacing_present_floor.{label}.over25")
        times = figures.get(f"latency.{label}.times", [])
        middle, high = percentile(times, 0.5), percentile(times, 0.99)
        what = (f"Pacer waking early by {share} % of its margin"
                + (" (its own choice)" if share == 100 else "")
                + f", quiet: CPU share in play ({CPU_SECONDS} s); spread and intervals over 25 ms in "
                f"{PLAY_SECONDS} s of play, each against the floor's with the same pacer in the "
                "next stretch; key to screen, median / 99th percentile")
        if None in (cpu, spread, floor_spread, over, floor_over, middle, high):
            table.missing(what, False)
            continue
        measured = (f"{cpu:.1f} % of a core; {spread:.2f} ms against {floor_spread:.2f} ms; "
                    f"{over:.0f} against {floor_over:.0f}; {middle:.1f} / {high:.1f} ms")
        met = (spread <= floor_spread + SPREAD_MARGIN_MS and over <= floor_over
               and middle <= 10 and high <= 18)
        table.add(what, measured, f"spread ≤ floor's + {SPREAD_MARGIN_MS} ms, over 25 ms ≤ floor's, ≤ 10 / 18 ms", "",
                  "meets them" if met else "misses some")
