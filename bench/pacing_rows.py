"""The time from a key press to the screen, and the pacing of the game's
presented frames beside the presented floor's. Minutes take turns: a minute
of the real game's play, timed from outside by bench/latency_probe while it
presses Up and Down, then a minute of the presented floor (a bare program
showing a picture at 60 Hz, bench/presented_floor) timed the same way by
bench/frame_watch, ROUNDS of each, so that both meet the same stretches of
the machine; the medians of their minutes are compared. All of it on a
quiet machine, then with a process of ours keeping one core busy."""

import math
import os
import subprocess
import sys

from programs import environment, watch
from table import median, percentile

CONDITIONS = [("quiet", "quiet"), ("busy", "one core busy")]
ROUNDS = 2
MINUTE_SECONDS = 40
PRESSES = 200  # over the rounds of a condition
KEY_BUDGET_MS = {"median": 10, "99th percentile": 18}
SPREAD_MARGIN_MS = 0.15  # the game's spread may exceed the floor's by this much


def run_pacing(build, folder, display, figures, failed, minute=MINUTE_SECONDS):
    env = environment(folder, display)
    bench = os.path.join(build, "bench")
    game = [os.path.join(build, "game", "niku-matsuri")]
    floor = [os.path.join(bench, "presented_floor"), "1", str(minute + 10)]
    presses = str(math.ceil(PRESSES / ROUNDS))
    for name, _ in CONDITIONS:
        burner = subprocess.Popen([sys.executable, "-c", "while True: pass"]) if name == "busy" else None
        try:
            for round_number in range(1, ROUNDS + 1):
                label = f"{name}.{round_number}"
                print(f"running latency_probe {label}, then frame_watch {label} ...", file=sys.stderr, flush=True)
                watch(game, [os.path.join(bench, "latency_probe"), label, presses, str(minute)],
                      env, folder, figures, failed, 900)
                watch(floor, [os.path.join(bench, "frame_watch"), label, str(minute)],
                      env, folder, figures, failed, minute + 60)
        finally:
            if burner:
                burner.kill()
                burner.wait()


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
        what = f"Frame pacing in play, {where}, {ROUNDS} × {MINUTE_SECONDS} s"
        spreads, floor_spreads = minutes("pacing", "sd_ms"), minutes("pacing_present_floor", "sd_ms")
        ok = spreads and floor_spreads
        limit = median(floor_spreads) + SPREAD_MARGIN_MS if ok else None
        table.add(f"{what}: spread (standard deviation, median of the minutes)",
                  f"{median(spreads):.2f} ms" if ok else None,
                  f"≤ floor's + {SPREAD_MARGIN_MS} ms" + (f" = {limit:.2f} ms" if ok else ""),
                  ok and median(spreads) <= limit, f"{median(floor_spreads):.2f} ms" if ok else "")
        over, floor_over = minutes("pacing", "over25"), minutes("pacing_present_floor", "over25")
        counts, floor_counts = minutes("pacing", "intervals"), minutes("pacing_present_floor", "intervals")
        ok = over and floor_over
        table.add(f"{what}: intervals over 25 ms",
                  f"{sum(over):.0f} of {sum(counts):.0f}" if ok else None, "≤ the floor's",
                  ok and sum(over) <= sum(floor_over),
                  f"{sum(floor_over):.0f} of {sum(floor_counts):.0f}" if ok else "")
