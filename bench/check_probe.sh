#!/usr/bin/env bash
# Checks the latency probe against a build whose every present comes a known
# time late: builds the game with NIKU_SLOW_PRESENT_MS (5 unless given) in
# build-slow (its pictures and sounds copied from build), then runs the
# probe's part of the benchmarks on build and on build-slow. The key-to-screen
# figures of the slowed build should be higher by about the delay.
#
#   bench/check_probe.sh [delay in milliseconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
delay=${1:-5}
slow=$root/build-slow
"$root/tools/setup.sh" "$root/build" >&2
cmake -S "$root" -B "$slow" -DNIKU_SLOW_PRESENT_MS="$delay" -DNIKU_CONTENT=OFF -DNIKU_TESTS=ON >/dev/null
cmake --build "$slow" -j2 --target niku-matsuri latency_probe pace_floor floor_bench frame_watch >&2
mkdir -p "$slow/game"
for part in 素材 音楽; do
    rm -rf "${slow:?}/game/$part"
    cp -r "$root/build/game/$part" "$slow/game/"
done
echo "## As built"
python3 "$root/bench/run.py" --pacing "$root/build"
echo
echo "## Every present ${delay} ms late"
python3 "$root/bench/run.py" --pacing "$slow"
