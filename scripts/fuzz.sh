#!/bin/bash
# Builds the libFuzzer targets with clang and runs each for a short time: the store's file
# readers (schedule, index, day changes, hours, both forms of the production calendar), the reader
# of a working time from a mode's name, the settings file, the store's operations with failing
# writes, kills and a second program, the transfer reader of the import program and its round
# trip through the writer, and the sync client's reader of a calendar server's answers. Each prints
# its executions and, for each file of the store, the import program and the sync layer that it
# reaches, how many of the file's code edges it covered.
# Usage: scripts/fuzz.sh [build-dir] [seconds per target]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/fuzz}"
seconds="${2:-10}"
targets=(rasprec index changes hours calendar_table calendar_xml mode_name settings store_ops
    transfer dav_answer)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DSMENOGRAD_FUZZ=ON -DSMENOGRAD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}" -j2

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

for target in "${targets[@]}"; do
    # New inputs go to a scratch folder, so that the seeds in the tree stay as they are.
    mkdir -p "$scratch/$target"
    log="$scratch/$target.log"
    dictionary=()
    [[ -f "$root/fuzz/$target.dict" ]] && dictionary=(-dict="$root/fuzz/$target.dict")
    echo "fuzzing $target for ${seconds}s"
    if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
        -print_coverage=1 "${dictionary[@]}" -artifact_prefix="$artifacts/$target-" "$scratch/$target" \
        "$root/fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 80 "$log" >&2
        echo "fuzz_$target found a fault; the input is in $artifacts" >&2
        exit 1
    fi
    grep -E '^(#[0-9]+[[:space:]]+DONE|Done )' "$log"
    # "COVERED_FUNC: hits: 5 edges: 3/4 name /path/file.cpp:12", one line per function.
    awk -v root="$root/" '
        /^(UN)?COVERED_FUNC:/ {
            split($5, edges, "/"); file = $NF; sub(/:[0-9]+$/, "", file)
            if (index(file, root "store/") != 1 && index(file, root "importer/") != 1 &&
                index(file, root "sync/") != 1) next
            sub(root, "", file); covered[file] += edges[1]; total[file] += edges[2]
        }
        END { for (file in total) if (covered[file] > 0)
                  printf "  %s: %d of %d edges\n", file, covered[file], total[file] }
    ' "$log" | sort
done
echo "fuzzing passed"
