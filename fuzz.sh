#!/usr/bin/env bash
# Fuzzes every reader of outside input: builds the libFuzzer targets with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer (build-fuzz/), runs
# each for the given seconds (default 60), two at a time at the lowest
# priority, and reports per target the executions, the coverage before and
# after (libFuzzer's cov and ft) and any finding.
#
#   ./fuzz.sh [seconds] [target...]
#
# What each target learns is kept in build-fuzz/fuzz-runs/<target>/corpus and
# grows from run to run; a finding's input is written to
# build-fuzz/fuzz-runs/<target>/findings/. FUZZ_JOBS sets how many run at once.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
shift || true
build=$root/build-fuzz
jobs=${FUZZ_JOBS:-2}

NIKU_MORE_PACKAGES=$root/tools/fuzz-packages.txt "$root/tools/setup.sh" "$build" \
    -DNIKU_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$build"/fuzz/fuzz_*; do
        targets+=("${program##*/fuzz_}")
    done
fi

run_target() {
    local target=$1 runs=$build/fuzz-runs/$1
    local options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1)
    case $target in
        load_image | load_sound | mp3_frames) options+=(-max_len=8192) ;;
    esac
    rm -rf "$runs/findings"
    mkdir -p "$runs/corpus" "$runs/findings"
    # Each run writes to its own log: the libraries' complaints about damaged
    # files would fill the screen.
    nice -n 19 "$build/fuzz/fuzz_$target" "${options[@]}" -artifact_prefix="$runs/findings/" \
        "$runs/corpus" "$root/fuzz/corpus/$target" >"$runs/log" 2>&1 || true
}

echo "Fuzzing ${targets[*]} for $seconds s each, $jobs at a time"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run_target "$target" &
done
wait

# A number of a libFuzzer status line: field cov "#5 INITED cov: 22 ft: 24 ..." gives 22.
field() { sed -nE "s/.* $1: ([0-9]+).*/\1/p" <<<"$2"; }
status=0
printf '\n%-12s %12s %17s %17s  %s\n' target executions "cov (start→end)" "ft (start→end)" finding
for target in "${targets[@]}"; do
    runs=$build/fuzz-runs/$target
    start=$(grep -m1 -E '^#[0-9]+[[:space:]]+INITED' "$runs/log" || true)
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$runs/log" | tail -1 || true)
    [ -n "$done_line" ] || done_line=$(grep -E '^#[0-9]+[[:space:]]' "$runs/log" | tail -1 || true)
    # (libFuzzer prints its final statistics once more after a finding.)
    executions=$(sed -nE 's/^stat::number_of_executed_units: ([0-9]+)/\1/p' "$runs/log" | tail -1)
    finding=$(find "$runs/findings" -type f | head -1)
    if [ -n "$finding" ]; then
        status=1
        finding="FOUND $(grep -m1 -E 'ERROR|SUMMARY|deadly signal' "$runs/log" | cut -c1-80): $finding"
    fi
    printf '%-12s %12s %17s %17s  %s\n' "$target" "${executions:-?}" \
        "$(field cov "$start")→$(field cov "$done_line")" "$(field ft "$start")→$(field ft "$done_line")" \
        "${finding:-none}"
done
exit $status
