#!/usr/bin/env python3
"""Runs every benchmark on its own Xvfb and prints the figures with their budgets.

Usage: bench/run.py [--cpu | --pacing | --web] [--minute SECONDS] [build folder]
       (./bench.sh builds first, and the browser's site, and calls this)
       --cpu: only the CPU share rows (bench/cpu_rows.py)
       --pacing (or --latency): only the pacing and key-to-screen rows
           (bench/pacing_rows.py)
       --web: only the browser build's rows (bench/web_rows.py)
       --minute SECONDS: the pacing rows' minutes that long (60), for a
           quicker look

The benchmarks print lines "figure <key> <value>"; this script gathers them
and prints one Markdown table: each figure, its budget, and for the frames of
the SDL backend the ratio of their CPU time to the floor's (a bare SDL
program's frame, measured in the same run), and for the CPU shares of the
running game the ratio to the presented floor's. A figure over its budget is a
finding, not a failure: the exit status is non-zero only when a benchmark
did not run.
"""

import datetime
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from harness import Display  # noqa: E402  (the e2e tests' Xvfb starter)
from cpu_rows import add_cpu_rows, run_cpu  # noqa: E402
from pacing_rows import MINUTE_SECONDS, add_pacing_rows, run_pacing  # noqa: E402
from programs import environment  # noqa: E402
from table import Table, read_figures  # noqa: E402
from web_rows import add_web_rows, run_web  # noqa: E402

# The frames of the floor and of the game, measured with the program and its
# X server on one processor (OneProcessor), in FRAME_ROUNDS rounds that take
# turns (floor, game, floor, game, ...); each figure is the median of its
# rounds. From one run to the next on one machine the floor's frame moved by
# a fifth (its copy of the whole picture is the most exposed to what else the
# machine does), the game's by less: one run each made the ratio.
FRAME_RUNS = [
    ["floor_bench"],
    ["game_bench", "frames"],
]
FRAME_ROUNDS = 5
RUNS = [
    ["game_bench", "startup"],
    ["game_bench", "session"],
    ["logic_bench"],
]


class OneProcessor:
    """While in use, this process and all it starts (an X server, the
    program measured) run on one processor, the last it may use. The
    program and the X server take turns at every present anyway; on a
    machine of many processors, where the scheduler puts the two decides how
    far the window's pixels travel between their caches, which moved the
    floor's frame between 50 and 200 µs of CPU from run to run on one
    machine. On one processor a frame's CPU time is the program's own work,
    and the ratio to the floor holds from run to run."""

    def __enter__(self):
        self.allowed = None
        if hasattr(os, "sched_setaffinity"):
            self.allowed = os.sched_getaffinity(0)
            os.sched_setaffinity(0, {max(self.allowed)})
        return self

    def __exit__(self, *exc):
        if self.allowed is not None:
            os.sched_setaffinity(0, self.allowed)
        return False


# Frames of the real game and of the floor in desktop full screen on larger
# displays, on the software path: (width, height, figure tag).
FULL_SCREEN = [(1920, 1080, "1080"), (3840, 2160, "2160")]
FULL_SCREEN_FRAMES = "300"


def run_full_screen(build, folder, width, height, tag):
    """The floor and the game's frames full screen on a display of that size.
    The game starts full screen from a settings file of its own."""
    config = os.path.join(folder, "config-" + tag)
    os.makedirs(os.path.join(config, "niku-matsuri"), exist_ok=True)
    with open(os.path.join(config, "niku-matsuri", "settings.txt"), "w") as settings:
        settings.write("x 0\ny 0\nwidth 640\nheight 480\nfullscreen yes\n")
    display = Display(width, height)
    try:
        return run_rounds(build, folder, display, [
            ["floor_bench", "fullscreen", "floor" + tag],
            ["game_bench", "frames", "sdl" + tag, FULL_SCREEN_FRAMES],
        ], {"XDG_CONFIG_HOME": config, "NIKU_MATSURI_RENDERER": "software"})
    finally:
        display.close()


def run_benchmarks(build, folder, display, runs, extra_env=None):
    env = environment(folder, display)
    env.update(extra_env or {})
    figures = {}
    failed = []
    for command in runs:
        program = os.path.join(build, "bench", command[0])
        print(f"running {' '.join(command)} ...", file=sys.stderr, flush=True)
        result = subprocess.run([program] + command[1:], cwd=folder, env=env,
                                capture_output=True, text=True, timeout=900)
        if result.returncode != 0:
            failed.append(" ".join(command))
            sys.stderr.write(result.stderr)
        read_figures(result.stdout, figures)
    return figures, failed


def run_rounds(build, folder, display, runs, extra_env=None):
    """The runs FRAME_ROUNDS times over, taking turns; each number the median
    of its rounds, but a most (allocations in a frame) the most of all rounds,
    and a word or a list as the last round gave it."""
    rounds, failed = [], []
    for _ in range(FRAME_ROUNDS):
        figures, round_failed = run_benchmarks(build, folder, display, runs, extra_env)
        rounds.append(figures)
        failed += [command for command in round_failed if command not in failed]
    merged = {}
    for figures in rounds:
        merged.update(figures)
    for key, value in merged.items():
        if isinstance(value, float):
            values = [figures[key] for figures in rounds if key in figures]
            merged[key] = max(values) if key.endswith("_max") else statistics.median(values)
    return merged, failed


def describe_commit():
    def git(*args):
        return subprocess.run(["git", "-C", ROOT] + list(args), capture_output=True,
                              text=True).stdout.strip()
    commit = git("rev-parse", "--short", "HEAD") or "unknown"
    if git("status", "--porcelain", "--untracked-files=no"):
        commit += " with uncommitted changes"
    return commit


def cpu_model():
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown processor"


def build_table(figures):
    table = Table(figures)
    table.frame("Floor: copy a prepared 640 × 480 picture whole into the window's framebuffer, present",
                "floor")
    table.frame("Title frame, all five letters falling", "sdl.title")
    for speed in (3, 12):
        table.frame(f"Play frame, 30 items, speed {speed}", f"sdl.play.speed{speed}", 1000)
        table.frame(f"Play frame, 30 items, speed {speed}, both status texts rendered anew, the weight changing",
                    f"sdl.play.speed{speed}.newtexts", 1000)
    table.frame("Result frame", "sdl.result")
    for width, height, tag in FULL_SCREEN:
        size = f"{width} × {height}"
        shown = (figures.get(f"sdl{tag}.window_width"), figures.get(f"sdl{tag}.window_height"))
        if shown != (width, height):
            table.add(f"Full screen at {size}", f"window {shown[0]} × {shown[1]}", size, "",
                      table.check(f"Full screen at {size}", False))
        table.frame(f"Floor at {size} full screen: scale a prepared 640 × 480 picture sharply "
                    "between black bars, present", f"floor{tag}", floor_key=f"floor{tag}")
        table.frame(f"Play frame, 30 items, speed 12, {size} full screen, "
                    f"{figures.get(f'sdl{tag}.present_path', '?')} path",
                    f"sdl{tag}.play.speed12", 4000 if height == 1080 else None,
                    floor_key=f"floor{tag}")
    for speed in (3, 12):
        table.value(f"`UpdateItems` alone, speed {speed}", f"logic.update_items.speed{speed}_ns",
                    "µs", 1.0, scale=0.001, digits=3)
    for speed in (3, 12):
        table.value(f"Whole play frame, scripted backend, speed {speed}",
                    f"scripted.play.speed{speed}.cpu_us", "µs", 5.0, digits=2)
    table.value("Whole title frame, scripted backend", "scripted.title.cpu_us", "µs", digits=2)
    table.value("Whole result frame, scripted backend", "scripted.result.cpu_us", "µs", digits=2)
    table.value("Start-up to the first title frame, median of 10", "startup.ms_median", "ms", 250)
    table.value("Start-up to the first title frame, slowest of 10", "startup.ms_max", "ms")
    loaded = figures.get("startup.sounds_loaded")
    what = "Sounds loaded by the first title frame"
    table.add(what, "not measured" if loaded is None else f"{loaded:.0f} of 7", "7 of 7", "",
              table.check(what, loaded == 7))
    table.value("Peak resident memory, three whole games", "memory.peak_mb", "MB", 80, digits=1)
    table.allocations("Heap allocations (operator new) per steady frame, scripted backend",
                      [f"scripted.{phase}.news_max"
                       for phase in ("title", "play.speed3", "play.speed12", "result")])
    table.allocations("Heap allocations (operator new) per steady frame, SDL backend",
                      [f"sdl.{phase}.news_max"
                       for phase in ("title", "play.speed3", "play.speed12", "result")])
    table.allocations("malloc calls per steady frame, SDL backend, all libraries (SDL, X11)",
                      [f"sdl.{phase}.mallocs_max"
                       for phase in ("title", "play.speed3", "play.speed12", "result")],
                      budget=None)
    return table


# Everything the benchmarks start (the X server, the game, the probe, the
# process that keeps a core busy) runs at this niceness when the machine lets
# us set it. A machine's own services may run above the default priority and
# take a processor from the game for a few milliseconds at a time; above
# them, "quiet" means quiet, and the busy core is still busy with a process of
# the same standing.
NICENESS = -11


def raise_priority():
    """Sets this process (and so what it starts) to NICENESS; returns the
    niceness it runs at."""
    try:
        os.setpriority(os.PRIO_PROCESS, 0, NICENESS)
    except OSError:
        pass
    return os.getpriority(os.PRIO_PROCESS, 0)


def parse_arguments(arguments):
    """The options and the build folder; exits with a message on a bad one."""
    options = {"cpu": False, "pacing": False, "web": False, "minute": MINUTE_SECONDS,
               "build": None}
    rest = list(arguments)
    while rest:
        argument = rest.pop(0)
        if argument == "--cpu":
            options["cpu"] = True
        elif argument in ("--pacing", "--latency"):
            options["pacing"] = True
        elif argument == "--web":
            options["web"] = True
        elif argument == "--minute" and rest:
            options["minute"] = float(rest.pop(0))
        elif argument.startswith("--") or options["build"] is not None:
            sys.exit(__doc__)
        else:
            options["build"] = argument
    if not any(options[part] for part in ("cpu", "pacing", "web")):
        for part in ("cpu", "pacing", "web", "everything"):
            options[part] = True
    else:
        options["everything"] = False
    options["build"] = os.path.abspath(options["build"] or os.path.join(ROOT, "build"))
    return options


def main():
    niceness = raise_priority()
    options = parse_arguments(sys.argv[1:])
    build = options["build"]
    game = os.path.join(build, "game")
    folder = tempfile.mkdtemp(prefix="niku-bench-")
    for part in ("素材", "音楽"):
        shutil.copytree(os.path.join(game, part), os.path.join(folder, part))
    figures, failed = {}, []
    try:
        if options["everything"]:
            with OneProcessor():
                display = Display()
                try:
                    figures, failed = run_rounds(build, folder, display, FRAME_RUNS)
                finally:
                    display.close()
                for width, height, tag in FULL_SCREEN:
                    more, more_failed = run_full_screen(build, folder, width, height, tag)
                    figures.update(more)
                    failed += more_failed
            display = Display()
            try:
                more, more_failed = run_benchmarks(build, folder, display, RUNS)
                figures.update(more)
                failed += more_failed
            finally:
                display.close()
        if options["cpu"]:
            run_cpu(build, folder, figures, failed)
        if options["pacing"]:
            display = Display()
            try:
                run_pacing(build, folder, display, figures, failed, options["minute"])
            finally:
                display.close()
        if options["web"]:
            run_web(build, figures, failed)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    table = build_table(figures) if options["everything"] else Table(figures)
    if options["cpu"]:
        add_cpu_rows(table)
    if options["pacing"]:
        add_pacing_rows(table, options["minute"])
    if options["web"]:
        add_web_rows(table)
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
    print(f"Measured on commit {describe_commit()}, {when}, {cpu_model()}, "
          f"{os.cpu_count()} cores; Xvfb, video driver "
          f"{figures.get('sdl.video_driver', '?')}, SDL's dummy audio driver; "
          f"everything at nice {niceness}"
          + ("; the frames' programs and their X server on one processor."
             if options["everything"] else "."))
    print()
    print(table.markdown())
    print()
    if table.over:
        print("Over budget: " + "; ".join(table.over) + ".")
    else:
        print("Every budget is met.")
    if failed:
        print("Did not run: " + "; ".join(failed) + ".", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
