#!/usr/bin/env bash
# Sets everything up, builds, and runs the benchmarks on their own Xvfb:
# prints the table of figures and budgets (bench/run.py), the browser
# build's rows included.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" "$root/build" >&2
# The browser build's site, and the browser that plays it, for its rows
# (bench/web_rows.py).
"$root/web.sh" tools >&2
exec python3 "$root/bench/run.py" "$root/build"
