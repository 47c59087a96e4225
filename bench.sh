#!/usr/bin/env bash
# Sets everything up, builds the three targets, and runs the benchmarks on
# their own Xvfb, in headless Chromium and under Wine: prints the table of
# figures and budgets (bench/run.py; about a quarter of an hour).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" "$root/build" >&2
# The browser's site, and the browser that plays it (bench/web_rows.py).
"$root/web.sh" tools >&2
# The Windows game and its zip (bench/wine_rows.py).
"$root/windows.sh" >&2
exec python3 "$root/bench/run.py" "$root/build"
