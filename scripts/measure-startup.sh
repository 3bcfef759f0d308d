#!/usr/bin/env bash
# Start-up of the viewer against a bare Qt Widgets program (bench/startup_baseline.cpp): the
# time from starting each program until its first window has painted, and the peak memory
# (maximum resident set), processor time and page faults up to then, over runs taken in turns.
# Both programs quit right after that first paint. Without a display it runs itself under Xvfb.
#   scripts/measure-startup.sh [runs]      (default 21)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-21}

# -noreset: by default the server resets when its last client leaves and compiles its keymap
# again (20-25 ms of CPU) while the next program starts, which belongs to neither program and
# which a desktop's server, never without clients, does not do.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' "$0" "$@"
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

# One run: "<milliseconds until shown> <peak memory in KiB> <processor milliseconds>
# <page faults>".
measure() {
    local start output
    start=$EPOCHREALTIME
    if ! output=$(cd "$scratch/store" && exec "$1" 2>"$scratch/errors") ||
        [[ "$output" != shown* ]]; then
        echo "$1 did not report its first paint:" >&2
        cat "$scratch/errors" >&2
        exit 1
    fi
    awk -v start="$start" \
        '{ printf "%.1f %d %.1f %d\n", ($2 - start * 1000000) / 1000, $3, $4 / 1000, $5 }' \
        <<<"$output"
}

# Numbers, one a line: "<median> <mean> <min> <max>".
statistics() {
    sort -n | awk '{ v[NR] = $1; s += $1 }
        END { printf "%.3f %.1f %.1f %.1f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2,
              s / NR, v[1], v[NR] }'
}
median() { statistics | cut -d' ' -f1; }

report() {
    local time
    read -ra time <<<"$(cut -d' ' -f1 "$2" | statistics)"
    printf '%-16s median %.1f ms (mean %.1f, min %.1f, max %.1f), peak memory median %.1f MiB\n' \
        "$1:" "${time[@]}" "$(cut -d' ' -f2 "$2" | median | awk '{ print $1 / 1024 }')"
    printf '%-16s processor time median %.1f ms, page faults median %.0f\n' "" \
        "$(cut -d' ' -f3 "$2" | median)" "$(cut -d' ' -f4 "$2" | median)"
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
# The viewer's first text waits for Qt to list every installed face: figures from machines with
# different fonts do not compare.
if command -v fc-list >/dev/null; then
    echo "installed font faces: $(fc-list | wc -l)"
fi
report "bare window" "$scratch/baseline.txt"
report "smenograd" "$scratch/viewer.txt"
# Column 1 (time), 2 (memory), 3 (processor time) or 4 (page faults): the viewer's median over
# the bare window's.
ratio() {
    awk -v a="$(cut -d' ' -f"$1" "$scratch/baseline.txt" | median)" \
        -v b="$(cut -d' ' -f"$1" "$scratch/viewer.txt" | median)" 'BEGIN { printf "%.2f", b / a }'
}
# Runs of one pair share the machine's load of the moment, which other work may change from
# pair to pair: the median of the pairs' ratios is the steadier figure on a busy machine.
pairedRatio() {
    paste -d' ' <(cut -d' ' -f1 "$scratch/baseline.txt") <(cut -d' ' -f1 "$scratch/viewer.txt") |
        awk '{ print $2 / $1 }' | median | awk '{ printf "%.2f", $1 }'
}
echo "ratio of medians: time $(ratio 1) (goal: at most 1.15), peak memory $(ratio 2) (goal: at most 1.30)"
echo "median of the pairs' time ratios: $(pairedRatio)"
# Where the time goes: on a machine whose cores the programs and the X server keep busy, time
# follows the processor time more than anything a second thread can overlap.
echo "ratio of medians: processor time $(ratio 3), page faults $(ratio 4)"
