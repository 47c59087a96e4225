"""The Linux game's rows, measured from outside (docs/benchmarks.md). Key to
screen and the pacing of play beside the presented floor's: the game played
by bench/latency_probe and bench/presented_floor timed by bench/frame_watch
take turns, ROUNDS stretches each, quiet and with a core busy. The game's
share of a core, peak memory and allocations while the probe plays it,
beside the presented floor's share; its start to the first title frame."""

import os
import pathlib
import subprocess
import sys

from harness import Display  # the e2e tests' Xvfb starter
from programs import environment, settings, watch
from table import median, pacing, percentile

CONDITIONS = [("quiet", "quiet"), ("busy", "one core busy")]
ROUNDS = 2
MINUTE_SECONDS = 30
PRESSES = 100  # in each round
KEY_BUDGET_MS = {"median": 10, "99th percentile": 18}
SPREAD_MARGIN_MS = 0.15  # the game's spread may exceed the floor's by this much
SECONDS, STARTS, GAMES = 15, 10, 3  # of each share's stretch; starts timed; games for the memory
SHARE_BUDGET = {1: 3, 2: 10}  # per cent of a core, at each scale of the window
BACKGROUND_BUDGET, STARTUP_BUDGET_MS, MEMORY_BUDGET_MB = 1, 250, 80


def run_pacing(build, folder, figures, failed):
    minute = figures["minute"]
    bench = os.path.join(build, "bench")
    game = [os.path.join(build, "game", "niku-matsuri")]
    floor = [os.path.join(bench, "presented_floor"), "1", str(minute + 10)]
    display = Display()
    env = environment(folder, display)
    burner = None
    try:
        for name, _ in CONDITIONS:
            burner = subprocess.Popen([sys.executable, "-c", "while True: pass"]) if name == "busy" else None
            for label in (f"{name}.{round_number}" for round_number in range(1, ROUNDS + 1)):
                watch(game, [os.path.join(bench, "latency_probe"), label, str(PRESSES), str(minute)],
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
                  f"≤ floor's + {SPREAD_MARGIN_MS} ms",
                  ok and spread <= floor_spread + SPREAD_MARGIN_MS, f"{floor_spread:.2f} ms" if ok else "")
        over, floor_over = (sum(m[1] for m in game), sum(m[1] for m in floor)) if ok else (0, 0)
        table.add(f"{what}: intervals over 25 ms", f"{over} of {sum(m[2] for m in game)}" if ok else None,
                  "≤ the floor's", ok and over <= floor_over,
                  f"{floor_over} of {sum(m[2] for m in floor)}" if ok else "")



def run_cpu(build, folder, figures, failed):
    bench, game = os.path.join(build, "bench"), [os.path.join(build, "game", "niku-matsuri")]
    probe, frame_watch = os.path.join(bench, "latency_probe"), os.path.join(bench, "frame_watch")
    counts = os.path.join(folder, "allocations")
    pathlib.Path(counts).write_bytes(bytes(8))  # there before the game and its probe start
    for scale in (1, 2):
        display = Display(640 * scale, 480 * scale)
        try:
            env = environment(folder, display)
            env["XDG_CONFIG_HOME"] = settings(folder, f"config-{scale}x", 640 * scale, 480 * scale)
            floor = [os.path.join(bench, "presented_floor"), str(scale), str(SECONDS + 10)]
            watch(floor, [frame_watch, f"floor{scale}x", str(SECONDS)], env, folder, figures, failed, 120)
            preload = dict(env, LD_PRELOAD=os.path.join(bench, "alloc_counter.so"), NIKU_BENCH_ALLOCATIONS=counts)
            watch(game, [probe, f"game{scale}x", "20", str(SECONDS), str(SECONDS), str(GAMES if scale == 1 else 1),
                         str(scale), counts if scale == 1 else "-"], env, folder, figures, failed, 900,
                  preload if scale == 1 else None)
            if scale == 1:
                watch(game, [probe, "background", "background", str(SECONDS)], env, folder, figures, failed, 300)
                for start in range(STARTS + 1):  # the first brings the files into the page cache
                    watch(game, [frame_watch, f"game{start}", "start", "{t}"], env, folder, figures, failed, 60)
        finally:
            display.close()


def add_cpu_rows(table):
    for scale, size in ((1, "640 × 480"), (2, "1280 × 960")):
        for stretch, what in (("title", "the title"), ("play", "play"), ("result", "the result screen")):
            table.value(f"CPU share of a core, {what}, {size}", f"cpu.game{scale}x.{stretch}.percent", "%",
                        SHARE_BUDGET[scale], 1, f"cpu.floor{scale}x.percent")
    table.value("CPU share of a core, in the background (paused)", "cpu.background.percent", "%",
                BACKGROUND_BUDGET, 1)
    starts = [table.get(f"startup.game{start}.ms") for start in range(1, STARTS + 1)]
    ok = None not in starts
    table.add(f"Start-up to the first title frame, median of {STARTS}",
              f"{median(starts):.0f} ms (slowest {max(starts):.0f})" if ok else None, f"≤ {STARTUP_BUDGET_MS} ms",
              ok and median(starts) <= STARTUP_BUDGET_MS)
    peak, games = table.get("memory.game1x.peak_mb"), table.get("memory.game1x.games") or 0
    table.add(f"Peak memory over {GAMES} games", None if peak is None else f"{peak:.1f} MB ({games:.0f} games)",
              f"≤ {MEMORY_BUDGET_MB} MB", peak is not None and games >= GAMES and peak <= MEMORY_BUDGET_MB)
    values = [table.get(f"cpu.game1x.{stretch}.{count}") for stretch in ("title", "later_play", "result")
              for count in ("news", "frames")]
    news, frames = (None, None) if None in values else (sum(values[0::2]), sum(values[1::2]))
    table.add("Allocations in a steady frame: title, result, play from the 2nd game",
              None if news is None else f"{news / frames:.2f} ({news:.0f} in {frames:.0f} frames)", "0", news == 0)
