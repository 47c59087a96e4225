#!/usr/bin/env python3
"""Runs every benchmark on its own Xvfb and prints the figures with their budgets.

Usage: bench/run.py [--latency] [build folder]   (./bench.sh builds first and calls this)
       --latency: only the latency probe's runs (key to screen, frame pacing)

The benchmarks print lines "figure <key> <value>"; this script gathers them
and prints one Markdown table: each figure, its budget, and for the frames of
the SDL backend the ratio of their CPU time to the floor's (a bare SDL
program's frame, measured in the same run). A figure over its budget is a
finding, not a failure: the exit status is non-zero only when a benchmark
did not run.
"""

import datetime
import os
import platform
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from harness import Display  # noqa: E402  (the e2e tests' Xvfb starter)

RUNS = [
    ["floor_bench"],
    ["game_bench", "frames"],
    ["game_bench", "startup"],
    ["game_bench", "session"],
    ["logic_bench"],
]


# The latency probe's runs of the real program: a name, and whether one core
# is kept busy meanwhile.
LATENCY_RUNS = [("quiet", False), ("busy", True)]
# What each run measures: presses timed, seconds of play whose frames are timed.
LATENCY_PRESSES = 200
PACING_SECONDS = 60
# The most the presented frames' intervals may spread (standard deviation, ms).
PACING_SPREAD_BUDGET_MS = 0.5
# Seconds of the pacer alone (bench/pace_floor) before each of those runs; the
# presented floor (floor_bench paced) runs as long as the game's play is timed,
# right before it, so that both meet the same stretch of the machine.
FLOOR_SECONDS = 15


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
        return run_benchmarks(build, folder, display, [
            ["floor_bench", "fullscreen", "floor" + tag],
            ["game_bench", "frames", "sdl" + tag, FULL_SCREEN_FRAMES],
        ], {"XDG_CONFIG_HOME": config, "NIKU_MATSURI_RENDERER": "software"})
    finally:
        display.close()


def environment(folder, display):
    env = dict(os.environ)
    env.update({
        "DISPLAY": display.name,
        "SDL_VIDEODRIVER": "x11",
        "SDL_AUDIODRIVER": "dummy",
        "NIKU_MATSURI_LOCK": os.path.join(folder, "niku.lock"),
        "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "XDG_DATA_HOME": os.path.join(folder, "data"),
    })
    env.pop("WAYLAND_DISPLAY", None)
    return env


def read_figures(output, figures):
    for line in output.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "figure":
            try:
                figures[parts[1]] = float(parts[2])
            except ValueError:
                figures[parts[1]] = parts[2]


def run_present_floor(build, env, name, figures, failed):
    """A bare program presenting 640 x 480 frames with the game's pacer
    (floor_bench paced), its frames timed from outside by frame_watch."""
    program = subprocess.Popen([os.path.join(build, "bench", "floor_bench"), "paced",
                                str(PACING_SECONDS + 5)], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        watch = subprocess.run([os.path.join(build, "bench", "frame_watch"), str(program.pid), name,
                                str(PACING_SECONDS)], env=env, capture_output=True, text=True,
                               timeout=PACING_SECONDS + 60)
        if watch.returncode != 0:
            failed.append(f"frame_watch {name}")
            sys.stderr.write(watch.stderr)
        read_figures(watch.stdout, figures)
    finally:
        program.kill()
        program.wait()


def run_latency(build, folder, display, figures, failed):
    """The real program, played from outside by bench/latency_probe: on a
    quiet machine, then with a process of ours keeping one core busy."""
    env = environment(folder, display)
    figures.setdefault("sdl.video_driver", env["SDL_VIDEODRIVER"])
    for name, busy in LATENCY_RUNS:
        print(f"running latency_probe {name} ...", file=sys.stderr, flush=True)
        burner = subprocess.Popen([sys.executable, "-c", "while True: pass"]) if busy else None
        game = None
        try:
            floor = subprocess.run([os.path.join(build, "bench", "pace_floor"), name,
                                    str(FLOOR_SECONDS)], capture_output=True, text=True, timeout=120)
            if floor.returncode != 0:
                failed.append(f"pace_floor {name}")
            read_figures(floor.stdout, figures)
            run_present_floor(build, env, name, figures, failed)
            game = subprocess.Popen([os.path.join(build, "game", "niku-matsuri")], cwd=folder,
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            result = subprocess.run(
                [os.path.join(build, "bench", "latency_probe"), str(game.pid), name,
                 str(LATENCY_PRESSES), str(PACING_SECONDS)],
                cwd=folder, env=env, capture_output=True, text=True, timeout=900)
            if result.returncode != 0:
                failed.append(f"latency_probe {name}")
                sys.stderr.write(result.stderr)
            read_figures(result.stdout, figures)
        finally:
            if game:
                game.kill()
                game.wait()
            if burner:
                burner.kill()
                burner.wait()


def run_benchmarks(build, folder, display, runs=RUNS, extra_env=None):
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


class Table:
    def __init__(self, figures):
        self.figures = figures
        self.rows = []
        self.over = []

    def get(self, key):
        return self.figures.get(key)

    def add(self, what, measured, budget="", ratio="", verdict=""):
        self.rows.append((what, measured, budget, ratio, verdict))

    def check(self, what, met):
        if met is None:
            return ""
        if not met:
            self.over.append(what)
        return "met" if met else "**over**"

    def frame(self, what, prefix, budget_us=None, ratio_budget=None, floor_key="floor"):
        cpu = self.get(prefix + ".cpu_us")
        wall = self.get(prefix + ".wall_us")
        floor = self.get(floor_key + ".cpu_us")
        if cpu is None:
            self.add(what, "not measured", verdict=self.check(what, False))
            return
        ratio = cpu / floor if floor else None
        budgets = []
        met = None
        if budget_us is not None:
            budgets.append(f"≤ {budget_us:.0f} µs CPU")
            met = cpu <= budget_us
        if ratio_budget is not None:
            budgets.append(f"≤ {ratio_budget} × floor")
            met = (met is None or met) and ratio is not None and ratio <= ratio_budget
        measured = f"{cpu:.0f} µs CPU" + (f" ({wall:.0f} µs wall)" if wall is not None else "")
        self.add(what, measured, ", ".join(budgets),
                 f"{ratio:.2f}" if ratio is not None else "", self.check(what, met))

    def value(self, what, key, unit, budget=None, scale=1.0, digits=0, budget_text=None):
        value = self.get(key)
        if value is None:
            self.add(what, "not measured", verdict=self.check(what, False))
            return
        shown = value * scale
        met = None if budget is None else shown <= budget
        text = budget_text or (f"≤ {budget:g} {unit}" if budget is not None else "")
        self.add(what, f"{shown:.{digits}f} {unit}", text, "", self.check(what, met))

    def allocations(self, what, keys, budget=0):
        values = [self.get(key) for key in keys]
        if any(value is None for value in values):
            self.add(what, "not measured", verdict=self.check(what, False))
            return
        worst = max(values)
        met = None if budget is None else worst <= budget
        self.add(what, f"{worst:.0f} at most", "" if budget is None else f"{budget}",
                 "", self.check(what, met))

    def markdown(self):
        lines = ["| What | Measured | Budget | CPU × floor | |",
                 "|---|---|---|---|---|"]
        for row in self.rows:
            lines.append("| " + " | ".join(row) + " |")
        return "\n".join(lines)


def add_hitch_count(table, what, prefix, per_thousand=None):
    """Intervals over 25 ms of the frames timed as `prefix`; with a budget of
    `per_thousand` in 1000 (0: none at all) when given, else shown without one
    (a floor's)."""
    over = table.figures.get(f"{prefix}.over25")
    count = table.figures.get(f"{prefix}.intervals")
    what = f"{what}: intervals over 25 ms"
    if over is None or not count:
        table.add(what, "not measured",
                  verdict="" if per_thousand is None else table.check(what, False))
    elif per_thousand is None:
        table.add(what, f"{over:.0f} of {count:.0f}")
    else:
        budget = f"≤ {per_thousand} in 1000" if per_thousand else "0"
        table.add(what, f"{over:.0f} of {count:.0f}", budget, "",
                  table.check(what, over <= count * per_thousand / 1000))


def add_latency_rows(table):
    figures = table.figures
    for name, busy in LATENCY_RUNS:
        where = "one core busy" if busy else "quiet"
        what = f"Key to screen, {LATENCY_PRESSES} presses, {where}"
        table.value(f"{what}: median", f"latency.{name}.median_ms", "ms",
                    None if busy else 10, digits=1)
        table.value(f"{what}: 95th percentile", f"latency.{name}.p95_ms", "ms", digits=1)
        table.value(f"{what}: 99th percentile", f"latency.{name}.p99_ms", "ms",
                    None if busy else 18, digits=1)
        table.value(f"{what}: slowest", f"latency.{name}.max_ms", "ms", digits=1)
        what = f"Frame pacing, {PACING_SECONDS} s of play, {where}"
        table.value(f"{what}: mean interval", f"pacing.{name}.mean_ms", "ms", digits=2)
        table.value(f"{what}: spread (standard deviation)", f"pacing.{name}.sd_ms", "ms",
                    PACING_SPREAD_BUDGET_MS, digits=2)
        table.value(f"{what}: 99th percentile of \\|interval − 16.67 ms\\|",
                    f"pacing.{name}.deviation_p99_ms", "ms", digits=2)
        add_hitch_count(table, what, f"pacing.{name}", per_thousand=1 if busy else 0)
        lost = figures.get(f"latency.{name}.lost")
        late = figures.get(f"pacing.{name}.together")
        table.add(f"The probe itself, {where}: presses that moved nothing; "
                  "frames that reached it together with the one before",
                  "not measured" if lost is None or late is None else f"{lost:.0f}; {late:.0f}")
        what = (f"Presented floor, a bare program showing 640 × 480 frames with the game's pacer, "
                f"{PACING_SECONDS} s, {where}")
        spread = figures.get(f"pacing_present_floor.{name}.sd_ms")
        if spread is None:
            table.add(f"{what}: spread", "not measured", verdict=table.check(f"{what}: spread", False))
        else:
            table.add(f"{what}: spread", f"{spread:.2f} ms", verdict="the floor itself over the game's budget"
                      if spread > PACING_SPREAD_BUDGET_MS else "")
        table.value(f"{what}: 99th percentile of \\|interval − 16.67 ms\\|",
                    f"pacing_present_floor.{name}.deviation_p99_ms", "ms", digits=2)
        add_hitch_count(table, what, f"pacing_present_floor.{name}")
        what = f"Pacing floor, the game's pacer alone drawing nothing, {FLOOR_SECONDS} s, {where}"
        table.value(f"{what}: spread", f"pacing_floor.{name}.sd_ms", "ms", digits=2)
        table.value(f"{what}: how long before each frame it stops sleeping",
                    f"pacing_floor.{name}.margin_us", "µs", digits=0)
        add_hitch_count(table, what, f"pacing_floor.{name}")


def build_table(figures):
    table = Table(figures)
    table.frame("Floor: clear a 640 × 480 target, copy it to the window, present", "floor")
    table.frame("Title frame, all five letters falling", "sdl.title")
    for speed in (3, 12):
        table.frame(f"Play frame, 30 items, speed {speed}", f"sdl.play.speed{speed}", 1000, 1.5)
        table.frame(f"Play frame, 30 items, speed {speed}, both status texts new",
                    f"sdl.play.speed{speed}.newtexts", 1000, 1.5)
    table.frame("Result frame", "sdl.result")
    for width, height, tag in FULL_SCREEN:
        size = f"{width} × {height}"
        shown = (figures.get(f"sdl{tag}.window_width"), figures.get(f"sdl{tag}.window_height"))
        if shown != (width, height):
            table.add(f"Full screen at {size}", f"window {shown[0]} × {shown[1]}", size, "",
                      table.check(f"Full screen at {size}", False))
        table.frame(f"Floor at {size} full screen: clear a 640 × 480 target, scale it sharply "
                    "between black bars, present", f"floor{tag}", floor_key=f"floor{tag}")
        table.frame(f"Play frame, 30 items, speed 12, {size} full screen, "
                    f"{figures.get(f'sdl{tag}.present_path', '?')} path",
                    f"sdl{tag}.play.speed12", 4000 if height == 1080 else None, 1.5,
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
    add_latency_rows(table)
    return table


# Everything the benchmarks start (the X server, the game, the probe, the
# process that keeps a core busy) runs at this niceness when the machine lets
# us set it. A machine's own services may run above the default (the one these
# figures were first measured on has a control agent at nice -10 that takes a
# processor from the game for 2-3 ms at a time); above them, "quiet" means
# quiet, and the busy core is still busy with a process of the same standing.
NICENESS = -11


def raise_priority():
    """Sets this process (and so what it starts) to NICENESS; returns the
    niceness it runs at."""
    try:
        os.setpriority(os.PRIO_PROCESS, 0, NICENESS)
    except OSError:
        pass
    return os.getpriority(os.PRIO_PROCESS, 0)


def main():
    niceness = raise_priority()
    arguments = sys.argv[1:]
    latency_only = "--latency" in arguments
    arguments = [argument for argument in arguments if argument != "--latency"]
    build = os.path.abspath(arguments[0] if arguments else os.path.join(ROOT, "build"))
    game = os.path.join(build, "game")
    folder = tempfile.mkdtemp(prefix="niku-bench-")
    for part in ("素材", "音楽"):
        shutil.copytree(os.path.join(game, part), os.path.join(folder, part))
    display = Display()
    try:
        if latency_only:
            figures, failed = {}, []
        else:
            figures, failed = run_benchmarks(build, folder, display)
            for width, height, tag in FULL_SCREEN:
                more, more_failed = run_full_screen(build, folder, width, height, tag)
                figures.update(more)
                failed += more_failed
        run_latency(build, folder, display, figures, failed)
    finally:
        display.close()
        shutil.rmtree(folder, ignore_errors=True)
    if latency_only:
        table = Table(figures)
        add_latency_rows(table)
    else:
        table = build_table(figures)
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
    print(f"Measured on commit {describe_commit()}, {when}, {cpu_model()}, "
          f"{os.cpu_count()} cores; Xvfb, video driver "
          f"{figures.get('sdl.video_driver', '?')}, SDL's dummy audio driver; "
          f"everything at nice {niceness}.")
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
