#!/usr/bin/env bash
# Sets everything up, builds, and runs the benchmarks on their own Xvfb:
# prints the table of figures and budgets (bench/run.py).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" "$root/build" >&2
exec python3 "$root/bench/run.py" "$root/build"
