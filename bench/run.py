#!/usr/bin/env python3
"""Runs every benchmark on its own Xvfb and prints the figures with their budgets.

Usage: bench/run.py [--cpu] [--pacing] [--web] [--wine] [--minute SECONDS] [build folder]
       (./bench.sh builds the three targets first and calls this)
       --cpu: only the game's own rows: CPU share, start-up, memory,
           allocations (bench/cpu_rows.py)
       --pacing: only the key-to-screen and pacing rows (bench/pacing_rows.py)
       --web: only the browser's rows (bench/web_rows.py)
       --wine: only the Windows rows (bench/wine_rows.py)
       --minute SECONDS: the pacing rows' minutes that long (40), for a
           quicker look

The benchmarks print lines "figure <key> <value>"; this script gathers them
and prints one Markdown table: each figure, the presented floor's beside it
where the row compares with it, its budget and whether it is met. A figure
over its budget is a finding, not a failure: the exit status is non-zero
only when a benchmark did not run.
"""

import datetime
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from harness import Display  # noqa: E402  (the e2e tests' Xvfb starter)
from cpu_rows import add_cpu_rows, run_cpu  # noqa: E402
from pacing_rows import MINUTE_SECONDS, add_pacing_rows, run_pacing  # noqa: E402
from table import Table  # noqa: E402
from web_rows import add_web_rows, run_web  # noqa: E402
from wine_rows import add_wine_rows, run_wine  # noqa: E402

PARTS = ("pacing", "cpu", "web", "wine")
# Everything the benchmarks start (the X server, the game, the probe, the
# process that keeps a core busy) runs at this niceness when the machine lets
# us set it: above a machine's own services, "quiet" means quiet, and the
# busy core is still busy with a process of the same standing.
NICENESS = -11


def parse_arguments(arguments):
    """The parts to run, the pacing minute and the build folder; exits with
    the usage on a bad argument."""
    parts, minute, build = [], MINUTE_SECONDS, None
    rest = list(arguments)
    while rest:
        argument = rest.pop(0)
        if argument[2:] in PARTS and argument.startswith("--"):
            parts.append(argument[2:])
        elif argument == "--minute" and rest:
            minute = float(rest.pop(0))
        elif argument.startswith("--") or build is not None:
            sys.exit(__doc__)
        else:
            build = argument
    return parts or list(PARTS), minute, os.path.abspath(build or os.path.join(ROOT, "build"))


def cpu_model():
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown processor"


def main():
    try:
        os.setpriority(os.PRIO_PROCESS, 0, NICENESS)
    except OSError:
        pass
    parts, minute, build = parse_arguments(sys.argv[1:])
    folder = tempfile.mkdtemp(prefix="niku-bench-")
    for part in ("素材", "音楽"):
        shutil.copytree(os.path.join(build, "game", part), os.path.join(folder, part))
    figures, failed = {}, []
    try:
        if "pacing" in parts:
            display = Display()
            try:
                run_pacing(build, folder, display, figures, failed, minute)
            finally:
                display.close()
        if "cpu" in parts:
            run_cpu(build, folder, figures, failed)
        if "web" in parts:
            run_web(build, figures, failed)
        if "wine" in parts:
            run_wine(build, folder, figures, failed)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    table = Table(figures)
    for part, add in (("pacing", add_pacing_rows), ("cpu", add_cpu_rows), ("web", add_web_rows),
                      ("wine", add_wine_rows)):
        if part in parts:
            add(table)
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
    print(f"Measured {when}, {cpu_model()}, {os.cpu_count()} cores; Xvfb, SDL's x11 video and dummy "
          f"audio drivers; everything at nice {os.getpriority(os.PRIO_PROCESS, 0)}.\n")
    print(table.markdown() + "\n")
    print("Over budget: " + "; ".join(table.over) + "." if table.over else "Every budget is met.")
    if failed:
        print("Did not run: " + "; ".join(failed) + ".", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
