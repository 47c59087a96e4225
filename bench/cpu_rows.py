"""The real game's own rows, measured from outside (docs/benchmarks.md): its
share of a core, peak memory and allocations while bench/latency_probe plays
it, beside the presented floor's share; its start to the first title frame."""

import os
import sys

from harness import Display  # the e2e tests' Xvfb starter
from programs import environment, settings, watch
from table import median

SECONDS = 15
STARTS = 10
GAMES = 3
# The budgets, in per cent of a core at each size.
SHARE_BUDGET = {1: 3, 2: 10}
BACKGROUND_BUDGET = 1
STARTUP_BUDGET_MS = 250
MEMORY_BUDGET_MB = 80


def run_cpu(build, folder, figures, failed):
    bench = os.path.join(build, "bench")
    game = [os.path.join(build, "game", "niku-matsuri")]
    probe, frame_watch = os.path.join(bench, "latency_probe"), os.path.join(bench, "frame_watch")
    counts = os.path.join(folder, "allocations")
    for scale in (1, 2):
        display = Display(640 * scale, 480 * scale)
        try:
            env = environment(folder, display)
            env["XDG_CONFIG_HOME"] = settings(folder, f"config-{scale}x", 640 * scale, 480 * scale)
            print(f"running frame_watch floor{scale}x ...", file=sys.stderr, flush=True)
            floor = [os.path.join(bench, "presented_floor"), str(scale), str(SECONDS + 10)]
            watch(floor, [frame_watch, f"floor{scale}x", str(SECONDS)], env, folder, figures, failed, 120)
            print(f"running latency_probe game{scale}x ...", file=sys.stderr, flush=True)
            preload = dict(env, LD_PRELOAD=os.path.join(bench, "alloc_counter.so"), NIKU_BENCH_ALLOCATIONS=counts)
            watch(game, [probe, f"game{scale}x", "20", str(SECONDS), str(SECONDS), str(GAMES if scale == 1 else 1),
                         str(scale), counts if scale == 1 else "-"], env, folder, figures, failed, 900,
                  preload if scale == 1 else None)
            if scale == 1:
                print("running latency_probe background ...", file=sys.stderr, flush=True)
                watch(game, [probe, "background", "background", str(SECONDS)], env, folder, figures, failed, 300)
                print("running frame_watch start ...", file=sys.stderr, flush=True)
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
    values = [table.get(f"cpu.game1x.{stretch}.{count}") for stretch in ("title", "play", "result")
              for count in ("news", "frames")]
    news, frames = (None, None) if None in values else (sum(values[0::2]), sum(values[1::2]))
    table.add("Allocations in a steady frame (operator new, the frames' thread)",
              None if news is None else f"{news / frames:.2f} ({news:.0f} in {frames:.0f} frames)", "0", news == 0)
