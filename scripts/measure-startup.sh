#!/usr/bin/env bash
# Start-up of the viewer against a bare Qt Widgets program (bench/startup_baseline.cpp): the
# time from starting each program until its first window has painted, and the peak memory
# (maximum resident set) up to then, over runs taken in turns. Both programs quit right after
# that first paint. Without a display it runs itself under Xvfb.
#   scripts/measure-startup.sh [runs]      (default 21)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-21}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

build="$root/build/run"
generator=()
[[ -f "$build/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSMENOGRAD_BENCH=ON >/dev/null
cmake --build "$build" --target smenograd startup_baseline -j"$(nproc)" >/dev/null
baseline="$build/bin/startup_baseline"
viewer="$build/bin/smenograd"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/store" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export LC_ALL=C SMENOGRAD_STARTUP_PROBE=1 XDG_CONFIG_HOME="$scratch/config" \
    XDG_RUNTIME_DIR="$scratch/runtime"

# One run: "<milliseconds until shown> <peak memory in KiB>".
measure() {
    local start output
    start=$EPOCHREALTIME
    if ! output=$(cd "$scratch/store" && exec "$1" 2>"$scratch/errors") ||
        [[ "$output" != shown* ]]; then
        echo "$1 did not report its first paint:" >&2
        cat "$scratch/errors" >&2
        exit 1
    fi
    awk -v start="$start" '{ printf "%.1f %d\n", ($2 - start * 1000000) / 1000, $3 }' <<<"$output"
}

# Column 1 or 2 of a file of runs: "<median> <mean> <min> <max>".
statistics() {
    cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1; s += $1 }
        END { printf "%.1f %.1f %.1f %.1f\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2),
              s / NR, v[1], v[NR] }'
}

report() {
    local time memory
    read -ra time <<<"$(statistics "$2" 1)"
    read -ra memory <<<"$(statistics "$2" 2)"
    printf '%-16s median %.1f ms (mean %.1f, min %.1f, max %.1f), peak memory median %.1f MiB\n' \
        "$1:" "${time[@]}" "$(awk -v k="${memory[0]}" 'BEGIN { print k / 1024 }')"
}

# Once each to warm the caches, then in turns, each program first in half of the pairs, so that
# neither always runs right after the other.
measure "$baseline" >/dev/null
measure "$viewer" >/dev/null
: >"$scratch/baseline.txt"
: >"$scratch/viewer.txt"
for ((run = 0; run < runs; ++run)); do
    if ((run % 2)); then
        measure "$viewer" >>"$scratch/viewer.txt"
        measure "$baseline" >>"$scratch/baseline.txt"
    else
        measure "$baseline" >>"$scratch/baseline.txt"
        measure "$viewer" >>"$scratch/viewer.txt"
    fi
done

echo "runs: $runs each, taken in turns"
report "bare window" "$scratch/baseline.txt"
report "smenograd" "$scratch/viewer.txt"
ratio() {
    awk -v a="$(statistics "$scratch/baseline.txt" "$1" | cut -d' ' -f1)" \
        -v b="$(statistics "$scratch/viewer.txt" "$1" | cut -d' ' -f1)" 'BEGIN { printf "%.2f", b / a }'
}
echo "ratio of medians: time $(ratio 1) (goal: at most 1.15), peak memory $(ratio 2) (goal: at most 1.30)"
