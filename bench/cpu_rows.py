"""The real game's own rows, each a fresh process under Xvfb with SDL's dummy
audio driver, measured from outside: the time from its start to its first
title frame (bench/frame_watch); the share of a core it takes on the title,
in play and on the result screen, at 640 x 480 and at 1280 x 960, and in the
background (bench/cpu_share), beside the presented floor's (a bare program
showing a picture at 60 Hz, bench/presented_floor); the peak memory over
three games and the allocations of the frames' thread (bench/alloc_counter
preloaded into the game)."""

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
    share = os.path.join(bench, "cpu_share")
    counts = os.path.join(folder, "allocations")
    for scale in (1, 2):
        display = Display(640 * scale, 480 * scale)
        try:
            env = environment(folder, display)
            env["XDG_CONFIG_HOME"] = settings(folder, f"config-{scale}x", 640 * scale, 480 * scale)
            floor = [os.path.join(bench, "presented_floor"), str(scale)]
            print(f"running cpu_share floor{scale}x ...", file=sys.stderr, flush=True)
            watch(floor, [share, f"floor{scale}x", "still", str(SECONDS)], env, folder, figures, failed, 300)
            print(f"running cpu_share game{scale}x ...", file=sys.stderr, flush=True)
            games, preload = (GAMES, dict(env, LD_PRELOAD=os.path.join(bench, "alloc_counter.so"),
                                          NIKU_BENCH_ALLOCATIONS=counts)) if scale == 1 else (1, None)
            watch(game, [share, f"game{scale}x", "session", str(SECONDS), str(scale), str(games)]
                  + ([counts] if preload else []), env, folder, figures, failed, 900, preload)
            if scale == 1:
                print("running cpu_share background ...", file=sys.stderr, flush=True)
                watch(game, [share, "background", "background", str(SECONDS)], env, folder, figures, failed,
                      300)
                print("running frame_watch start ...", file=sys.stderr, flush=True)
                for start in range(STARTS + 1):  # the first brings the files into the page cache
                    watch(game, [os.path.join(bench, "frame_watch"), f"game{start}", "start", "{t}"], env,
                          folder, figures, failed, 60)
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
    starts = [value for value in starts if value is not None]
    table.add(f"Start-up to the first title frame, median of {STARTS}",
              f"{median(starts):.0f} ms (slowest {max(starts):.0f})" if len(starts) == STARTS else None,
              f"≤ {STARTUP_BUDGET_MS} ms", len(starts) == STARTS and median(starts) <= STARTUP_BUDGET_MS)
    peak = table.get("memory.game1x.peak_mb")
    games = table.get("memory.game1x.games")
    table.add(f"Peak memory over {GAMES} games", None if peak is None else f"{peak:.1f} MB",
              f"≤ {MEMORY_BUDGET_MB} MB", peak is not None and games == GAMES and peak <= MEMORY_BUDGET_MB)
    keys = [f"cpu.game1x.{stretch}.{count}" for stretch in ("title", "play", "result")
            for count in ("news", "mallocs", "frames")]
    values = [table.get(key) for key in keys]
    if any(value is None for value in values):
        table.add("Allocations in a steady frame (operator new)", None, "0")
    else:
        news, mallocs, frames = (sum(values[i::3]) for i in range(3))
        table.add("Allocations in a steady frame (operator new)",
                  f"{news / frames:.2f} ({news:.0f} in {frames:.0f} frames; malloc by every library: "
                  f"{mallocs / frames:.1f} a frame)", "0", news == 0)
