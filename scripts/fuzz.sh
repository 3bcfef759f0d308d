#!/bin/bash
# Builds the libFuzzer targets of the two file readers with clang and runs each for a short time.
# Usage: scripts/fuzz.sh [build-dir] [seconds per target]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/fuzz}"
seconds="${2:-20}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DSMENOGRAD_FUZZ=ON -DSMENOGRAD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_rasprec fuzz_index -j2

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

for target in rasprec index; do
    # New inputs go to a scratch folder, so that the seeds in the tree stay as they are.
    mkdir -p "$scratch/$target"
    log="$scratch/$target.log"
    echo "fuzzing the $target reader for ${seconds}s"
    if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
        -artifact_prefix="$artifacts/$target-" "$scratch/$target" "$root/fuzz/corpus/$target" \
        >"$log" 2>&1; then
        tail -n 80 "$log" >&2
        echo "fuzz_$target found a fault; the input is in $artifacts" >&2
        exit 1
    fi
    grep -E '^(Done |stat::number_of_executed_units)' "$log"
done
echo "fuzzing passed"
