"""Key to screen and the pacing of play beside the presented floor's: stretches
of the game played by bench/latency_probe and of bench/presented_floor timed
by bench/frame_watch take turns, ROUNDS of each, quiet and with a core busy."""

import math
import os
import subprocess
import sys

from harness import Display  # the e2e tests' Xvfb starter
from programs import environment, watch
from table import median, pacing, percentile

CONDITIONS = [("quiet", "quiet"), ("busy", "one core busy")]
ROUNDS = 2
MINUTE_SECONDS = 30
PRESSES = 200  # over the rounds of a condition
KEY_BUDGET_MS = {"median": 10, "99th percentile": 18}
SPREAD_MARGIN_MS = 0.15  # the game's spread may exceed the floor's by this much


def run_pacing(build, folder, figures, failed):
    minute = figures["minute"]
    bench = os.path.join(build, "bench")
    game = [os.path.join(build, "game", "niku-matsuri")]
    floor = [os.path.join(bench, "presented_floor"), "1", str(minute + 10)]
    presses = str(math.ceil(PRESSES / ROUNDS))
    display = Display()
    env = environment(folder, display)
    burner = None
    try:
        for name, _ in CONDITIONS:
            burner = subprocess.Popen([sys.executable, "-c", "while True: pass"]) if name == "busy" else None
            for label in (f"{name}.{round_number}" for round_number in range(1, ROUNDS + 1)):
                print(f"running latency_probe {label}, then frame_watch {label} ...", file=sys.stderr, flush=True)
                watch(game, [os.path.join(bench, "latency_probe"), label, presses, str(minute)],
                      env, folder, figures, failed, 900)
                watch(floor, [os.path.join(bench, "frame_watch"), label, str(minute)],
                      env, folder, figures, failed, minute + 60)
    finally:
        if burner:
            burner.kill()
            burner.wait()
        display.close()


def add_pacing_rows(table):
    figures = table.figures
    for name, where in CONDITIONS:
        def minutes(prefix, key):
            values = [figures.get(f"{prefix}.{name}.{r}.{key}") for r in range(1, ROUNDS + 1)]
            return [value for value in values if value is not None]

        times = [t for r in range(1, ROUNDS + 1) for t in figures.get(f"latency.{name}.{r}.times", [])]
        for label, fraction in (("median", 0.5), ("99th percentile", 0.99)):
            value = percentile(times, fraction)
            budget = KEY_BUDGET_MS[label]
            table.add(f"Key to screen, {where}: {label} of {len(times)} presses",
                      None if value is None else f"{value:.1f} ms", f"≤ {budget} ms",
                      value is not None and value <= budget)
        what = f"Frame pacing in play, {where}"
        game = [pacing(v) for v in minutes("pacing", "intervals")]
        floor = [pacing(v) for v in minutes("pacing_present_floor", "intervals")]
        ok = len(game) == ROUNDS and len(floor) == ROUNDS
        spread, floor_spread = (median([m[0] for m in game]), median([m[0] for m in floor])) if ok else (0, 0)
        table.add(f"{what}: spread (standard deviation, median of {ROUNDS} stretches)",
                  f"{spread:.2f} ms" if ok else None,
                  f"≤ floor's + {SPREAD_MARGIN_MS} ms" + (f" = {floor_spread + SPREAD_MARGIN_MS:.2f} ms" if ok else ""),
                  ok and spread <= floor_spread + SPREAD_MARGIN_MS, f"{floor_spread:.2f} ms" if ok else "")
        over, floor_over = (sum(m[1] for m in game), sum(m[1] for m in floor)) if ok else (0, 0)
        table.add(f"{what}: intervals over 25 ms", f"{over} of {sum(m[2] for m in game)}" if ok else None,
                  "≤ the floor's", ok and over <= floor_over,
                  f"{floor_over} of {sum(m[2] for m in floor)}" if ok else "")
