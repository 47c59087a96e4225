"""The pacing of the game's presented frames beside the presented floor's, and
the time from a key press to the screen. Minutes take turns: a minute of the
real game's play, timed from outside by bench/latency_probe while it presses
Up and Down, then a minute of the presented floor (floor_bench paced: a bare
program showing a 640 x 480 picture with the game's own pacer) timed the same
way by bench/frame_watch, and again, ROUNDS of each; so both meet the same
stretches of the machine, and the medians of their minutes are compared.
Before them, the game's pacer alone (bench/pace_floor). All of it on a quiet
machine, then with a process of ours keeping one core busy."""

import math
import os
import subprocess
import sys

from programs import environment, watch
from table import median, percentile, read_figures

CONDITIONS = [("quiet", False), ("busy", True)]
ROUNDS = 3
MINUTE_SECONDS = 60
# Presses timed over the rounds of a condition (fewer in shorter minutes).
PRESSES = 200
# The game's spread may exceed the floor's (medians of the minutes) by this much.
SPREAD_MARGIN_MS = 0.15
# Seconds of the pacer alone before each condition's minutes.
PACER_SECONDS = 15


def presses_per_minute(minute):
    return max(1, math.ceil(PRESSES * minute / MINUTE_SECONDS / ROUNDS))


def run_pacing(build, folder, display, figures, failed, minute=MINUTE_SECONDS):
    env = environment(folder, display)
    figures.setdefault("sdl.video_driver", env["SDL_VIDEODRIVER"])
    bench = os.path.join(build, "bench")
    game = [os.path.join(build, "game", "niku-matsuri")]
    floor = [os.path.join(bench, "floor_bench"), "paced", str(minute + 5)]
    presses = str(presses_per_minute(minute))
    for name, busy in CONDITIONS:
        burner = subprocess.Popen([sys.executable, "-c", "while True: pass"]) if busy else None
        try:
            print(f"running pace_floor {name} ...", file=sys.stderr, flush=True)
            pacer = subprocess.run([os.path.join(bench, "pace_floor"), name, str(PACER_SECONDS)],
                                   capture_output=True, text=True, timeout=120)
            if pacer.returncode != 0:
                failed.append(f"pace_floor {name}")
            read_figures(pacer.stdout, figures)
            for round_number in range(1, ROUNDS + 1):
                label = f"{name}.{round_number}"
                print(f"running latency_probe {label}, then frame_watch {label} ...",
                      file=sys.stderr, flush=True)
                watch(game, [os.path.join(bench, "latency_probe"), label, presses, str(minute)],
                      env, folder, figures, failed, 900)
                watch(floor, [os.path.join(bench, "frame_watch"), label, str(minute)],
                      env, folder, figures, failed, minute + 60)
        finally:
            if burner:
                burner.kill()
                burner.wait()


def minutes_of(figures, prefix, name, key):
    """The figure `key` of each of a condition's minutes that has it."""
    values = [figures.get(f"{prefix}.{name}.{r}.{key}") for r in range(1, ROUNDS + 1)]
    return [value for value in values if value is not None]


def spread_text(values):
    return f"{median(values):.2f} ms (minutes: {', '.join(f'{v:.2f}' for v in values)})"


def add_pacing_rows(table, minute=MINUTE_SECONDS):
    figures = table.figures
    for name, busy in CONDITIONS:
        where = "one core busy" if busy else "quiet"

        def game(key, name=name):
            return minutes_of(figures, "pacing", name, key)

        def floor(key, name=name):
            return minutes_of(figures, "pacing_present_floor", name, key)

        times = [t for r in range(1, ROUNDS + 1) for t in figures.get(f"latency.{name}.{r}.times", [])]
        what = f"Key to screen, {len(times)} presses in {ROUNDS} minutes of play, {where}"
        for label, fraction, budget in (("median", 0.5, None if busy else 10),
                                        ("95th percentile", 0.95, None),
                                        ("99th percentile", 0.99, None if busy else 18),
                                        ("slowest", 1.0, None)):
            value = percentile(times, fraction)
            if value is None:
                table.missing(f"{what}: {label}", budget is not None)
            else:
                table.add(f"{what}: {label}", f"{value:.1f} ms", "" if budget is None else f"≤ {budget} ms",
                          "", table.check(f"{what}: {label}", None if budget is None else value <= budget))

        what = (f"Frame pacing, the game, {ROUNDS} minutes of play ({minute:g} s each) between "
                f"the presented floor's, {where}")
        floor_what = (f"Presented floor, a bare program showing a 640 × 480 picture with the game's pacer, "
                      f"{ROUNDS} minutes ({minute:g} s each) between the game's, {where}")
        means = game("mean_ms")
        if means:
            table.add(f"{what}: mean interval, median of the minutes", f"{median(means):.2f} ms")
        else:
            table.missing(f"{what}: mean interval, median of the minutes", False)

        spreads, floor_spreads = game("sd_ms"), floor("sd_ms")
        row = f"{what}: spread (standard deviation), median of the minutes"
        if not spreads or not floor_spreads:
            table.missing(row)
        else:
            limit = median(floor_spreads) + SPREAD_MARGIN_MS
            table.add(row, spread_text(spreads),
                      f"≤ floor's + {SPREAD_MARGIN_MS} ms (medians): ≤ {limit:.2f} ms", "",
                      table.check(row, median(spreads) <= limit))

        deviations = game("deviation_p99_ms")
        row = f"{what}: 99th percentile of \\|interval − 16.67 ms\\|, median of the minutes"
        if deviations:
            table.add(row, spread_text(deviations))
        else:
            table.missing(row, False)

        over, floor_over = game("over25"), floor("over25")
        counts, floor_counts = game("intervals"), floor("intervals")
        row = f"{what}: intervals over 25 ms"
        if not over or not floor_over:
            table.missing(row)
        else:
            table.add(row, f"median {median(over):g} a minute; {sum(over):.0f} of {sum(counts):.0f} in all",
                      f"≤ the floor's in the same minutes ({sum(floor_over):.0f})", "",
                      table.check(row, sum(over) <= sum(floor_over)))

        lost = minutes_of(figures, "latency", name, "lost")
        together = game("together")
        table.add(f"The probe itself, {where}: presses that moved nothing; "
                  "frames that reached it together with the one before",
                  f"{sum(lost):.0f}; {sum(together):.0f}" if lost and together else "not measured")

        if floor_spreads:
            table.add(f"{floor_what}: spread, median of the minutes", spread_text(floor_spreads))
        else:
            table.missing(f"{floor_what}: spread, median of the minutes", False)
        floor_deviations = floor("deviation_p99_ms")
        row = f"{floor_what}: 99th percentile of \\|interval − 16.67 ms\\|, median of the minutes"
        if floor_deviations:
            table.add(row, spread_text(floor_deviations))
        else:
            table.missing(row, False)
        row = f"{floor_what}: intervals over 25 ms"
        if floor_over:
            table.add(row, f"median {median(floor_over):g} a minute; "
                           f"{sum(floor_over):.0f} of {sum(floor_counts):.0f} in all")
        else:
            table.missing(row, False)

        what = f"Pacing floor, the game's pacer alone drawing nothing, {PACER_SECONDS} s, {where}"
        table.value(f"{what}: spread", f"pacing_floor.{name}.sd_ms", "ms", digits=2)
        over = figures.get(f"pacing_floor.{name}.over25")
        count = figures.get(f"pacing_floor.{name}.intervals")
        table.add(f"{what}: intervals over 25 ms",
                  "not measured" if over is None or not count else f"{over:.0f} of {count:.0f}")
