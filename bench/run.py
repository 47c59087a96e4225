#!/usr/bin/env python3
"""Runs the benchmarks and prints one Markdown table: each figure, the presented
floor's beside it where the row compares with it, its budget, met or over (a
finding, not a failure: the exit status is non-zero only when a benchmark did
not run). See docs/benchmarks.md.

Usage: bench/run.py [--pacing] [--cpu] [--web] [--wine] [--minute SECONDS] [build folder]
       each option one part (game_rows.py, target_rows.py); --minute: the
       pacing stretches that long (30 s)
"""

import datetime
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from game_rows import MINUTE_SECONDS, add_cpu_rows, add_pacing_rows, run_cpu, run_pacing  # noqa: E402
from table import Table  # noqa: E402
from target_rows import add_web_rows, add_wine_rows, run_web, run_wine  # noqa: E402

PARTS = {"pacing": (run_pacing, add_pacing_rows), "cpu": (run_cpu, add_cpu_rows),
         "web": (run_web, add_web_rows), "wine": (run_wine, add_wine_rows)}
# Everything the benchmarks start runs at this niceness when the machine lets it.
NICENESS = -11


def main(arguments):
    try:
        os.setpriority(os.PRIO_PROCESS, 0, NICENESS)
    except OSError:
        pass
    parts, minute, build = [], MINUTE_SECONDS, None
    while arguments:
        argument = arguments.pop(0)
        if argument.startswith("--") and argument[2:] in PARTS:
            parts.append(argument[2:])
        elif argument == "--minute" and arguments:
            minute = float(arguments.pop(0))
        elif argument.startswith("--") or build is not None:
            sys.exit(__doc__)
        else:
            build = argument
    build = os.path.abspath(build or os.path.join(ROOT, "build"))
    folder = tempfile.mkdtemp(prefix="niku-bench-")
    for part in ("素材", "音楽"):
        shutil.copytree(os.path.join(build, "game", part), os.path.join(folder, part))
    figures, failed = {"minute": minute}, []
    try:
        for part in parts or PARTS:
            PARTS[part][0](build, folder, figures, failed)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    table = Table(figures)
    for part in parts or PARTS:
        PARTS[part][1](table)
    with open("/proc/cpuinfo") as info:
        model = next((line.split(":", 1)[1].strip() for line in info if line.startswith("model name")), "?")
    print(f"Measured {datetime.date.today()}, {model}, {os.cpu_count()} cores; Xvfb, SDL's x11 video and "
          f"dummy audio drivers; at nice {os.getpriority(os.PRIO_PROCESS, 0)}.\n")
    print(table.markdown() + "\n")
    print("Over budget: " + "; ".join(table.over) + "." if table.over else "Every budget is met.")
    if failed:
        print("Did not run: " + "; ".join(failed) + ".", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
