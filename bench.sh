#!/usr/bin/env bash
# Sets everything up, builds the three targets, and runs the benchmarks on
# their own Xvfb, in headless Chromium and under Wine: prints the table of
# figures and budgets (bench/run.py, docs/benchmarks.md).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" "$root/build" >&2
# The browser's site, and the browser that plays it.
"$root/web.sh" tools >&2
# The Windows game and its zip.
"$root/windows.sh" >&2
exec python3 "$root/bench/run.py" "$root/build"
