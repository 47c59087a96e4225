"""The share of a processor core the real game takes while it runs, under
Xvfb with SDL's dummy audio driver: on the title, in play (at 640 x 480 and
at twice that), and in the background, where it pauses; and beside them the
presented floor's, a bare program that shows a 640 x 480 picture at 60
frames a second with the game's own pacer (floor_bench paced). Each is a
fresh process measured by bench/cpu_share from its CPU time in
/proc/<pid>/stat over a stretch of wall time."""

import os
import sys

from harness import Display  # the e2e tests' Xvfb starter
from programs import environment, watch

SECONDS = 20
# The budgets: the title and play at 640 x 480 at most this share of a core,
# play at 2x at most that; the background at most this share.
BUDGET_PERCENT = 3
BUDGET_2X_PERCENT = 10
BACKGROUND_BUDGET_PERCENT = 1


def run_cpu(build, folder, figures, failed, seconds=SECONDS):
    game = [os.path.join(build, "game", "niku-matsuri")]
    share = os.path.join(build, "bench", "cpu_share")
    display = Display()
    try:
        env = environment(folder, display)
        figures.setdefault("sdl.video_driver", env["SDL_VIDEODRIVER"])
        for name, what in (("title", "still"), ("play", "play"), ("result", "result"), ("background", "background")):
            print(f"running cpu_share {name} ...", file=sys.stderr, flush=True)
            watch(game, [share, name, what, str(seconds)], env, folder, figures, failed, 600)
        print("running cpu_share floor ...", file=sys.stderr, flush=True)
        floor = [os.path.join(build, "bench", "floor_bench"), "paced", str(seconds + 60)]
        watch(floor, [share, "floor", "still", str(seconds)], env, folder, figures, failed, 600)
    finally:
        display.close()

    # Twice the size: a 1280 x 960 window, from a settings file of its own.
    config = os.path.join(folder, "config-2x")
    os.makedirs(os.path.join(config, "niku-matsuri"), exist_ok=True)
    with open(os.path.join(config, "niku-matsuri", "settings.txt"), "w") as settings:
        settings.write("x 0\ny 0\nwidth 1280\nheight 960\nfullscreen no\n")
    display = Display(1280, 960)
    try:
        env = environment(folder, display)
        env["XDG_CONFIG_HOME"] = config
        for name, what in (("play2x", "play"), ("result2x", "result")):
            print(f"running cpu_share {name} ...", file=sys.stderr, flush=True)
            watch(game, [share, name, what, str(seconds), "2"], env, folder, figures, failed, 600)
    finally:
        display.close()


def add_cpu_rows(table, seconds=SECONDS):
    floor = table.get("cpu.floor.percent")

    def row(what, key, budget_percent=None, floor_ratio=None):
        value = table.get(f"cpu.{key}.percent")
        frames = table.get(f"cpu.{key}.frames_per_second")
        if value is None:
            table.missing(what, budget_percent is not None or floor_ratio is not None)
            return
        ratio = value / floor if floor else None
        budgets = []
        met = None
        if budget_percent is not None:
            budgets.append(f"≤ {budget_percent:g} % of a core")
            met = value <= budget_percent
        if floor_ratio is not None:
            budgets.append(f"≤ {floor_ratio:g} × the presented floor's")
            met = (met is None or met) and ratio is not None and ratio <= floor_ratio
        table.add(what, f"{value:.1f} % of a core ({frames:.0f} frames a second)", ", ".join(budgets),
                  f"{ratio:.2f}" if ratio is not None else "", table.check(what, met))

    row("CPU share, presented floor: a bare program showing a 640 × 480 picture with the "
        f"game's pacer, {seconds} s", "floor")
    row(f"CPU share, the game on the title, 640 × 480, {seconds} s", "title", BUDGET_PERCENT)
    row(f"CPU share, the game in play, 640 × 480, {seconds} s of play", "play", BUDGET_PERCENT)
    row(f"CPU share, the game on the result screen, 640 × 480, {seconds} s", "result", BUDGET_PERCENT)
    row(f"CPU share, the game in play at 2× (a 1280 × 960 window), {seconds} s of play", "play2x",
        BUDGET_2X_PERCENT)
    row(f"CPU share, the game on the result screen at 2× (a 1280 × 960 window), {seconds} s", "result2x",
        BUDGET_2X_PERCENT)
    row(f"CPU share, the game in the background (its window without the focus: paused), {seconds} s",
        "background", BACKGROUND_BUDGET_PERCENT)
