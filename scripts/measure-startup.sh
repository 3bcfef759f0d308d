#!/usr/bin/env bash
# Start-up of the three desktop programs (the viewer smenograd, the editor novoplan and import)
# against a bare Qt Widgets program (bench/startup_baseline.cpp): the time from starting each
# program until its first window has painted, and the peak memory (maximum resident set),
# processor time and page faults up to then, over runs taken in turns. The bare program runs
# twice a turn, with an empty window and with one line of text in it, so that the cost of the
# first text, which no window with text escapes, shows on its own. Each program quits right after
# that first paint. Without a display it runs itself under Xvfb.
#   scripts/measure-startup.sh [runs]      (default 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}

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
cmake --build "$build" --target smenograd novoplan import_program startup_baseline make_store \
    -j"$(nproc)" >/dev/null
baseline="$build/bin/startup_baseline"

scratch=$(mktemp -d)
bus=()
cleanUp() {
    [[ ${#bus[@]} -eq 2 ]] && kill "${bus[1]}"
    rm -rf "$scratch"
}
trap cleanUp EXIT
mkdir -p "$scratch/store" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
# The editor and import read the store as they open: they start on one with a few schedules in
# it, as a user's is. On an empty store they would first say so in a message box, and on a full
# one the editor would say that no schedule can be added and close.
"$build/bin/make_store" "$scratch/store" 5
export LC_ALL=C SMENOGRAD_STARTUP_PROBE=1 XDG_CONFIG_HOME="$scratch/config" \
    XDG_RUNTIME_DIR="$scratch/runtime"

# Qt's accessibility connects to the session bus when the first control is made. With no bus to
# connect to, libdbus forks the program to try to start one: the fork costs in proportion to the
# program's mapped memory, more for the viewer than for the bare window, and no start in a
# desktop session, which always has a bus, pays it. The runs get a bus of their own, as the
# scratch runtime folder may hide the desktop's.
if command -v dbus-daemon >/dev/null; then
    mapfile -t bus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null)
fi
if [[ ${#bus[@]} -eq 2 ]]; then
    export DBUS_SESSION_BUS_ADDRESS="${bus[0]}"
    busUsed="one of their own"
elif [[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    busUsed="the desktop's (no dbus-daemon to start one)"
else
    busUsed="none (no dbus-daemon), so each program also pays for trying to start one"
fi

# One run: "<milliseconds until shown> <peak memory in KiB> <processor milliseconds>
# <page faults>".
measure() {
    local start output
    start=$EPOCHREALTIME
    if ! output=$(cd "$scratch/store" && exec "$@" 2>"$scratch/errors") ||
        [[ "$output" != shown* ]]; then
        echo "$* did not report its first paint:" >&2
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
    printf '%-18s median %.1f ms (mean %.1f, min %.1f, max %.1f), peak memory median %.1f MiB\n' \
        "$1:" "${time[@]}" "$(cut -d' ' -f2 "$2" | median | awk '{ print $1 / 1024 }')"
    printf '%-18s processor time median %.1f ms, page faults median %.0f\n' "" \
        "$(cut -d' ' -f3 "$2" | median)" "$(cut -d' ' -f4 "$2" | median)"
}

# The programs by number, the bare window's two runs first; the others are named by their file.
names=("bare window" "one line of text" smenograd novoplan import)
count=${#names[@]}
# One run of the program with the given number, its figures added to its file.
runProgram() {
    case $1 in
    0) measure "$baseline" ;;
    1) measure "$baseline" --text ;;
    *) measure "$build/bin/${names[$1]}" ;;
    esac >>"$scratch/$1.txt"
}

# The orders of a turn: a balanced Latin square, and for an odd count also each of its rows
# reversed, so that each program runs in every place and right after each other one equally often.
orders() {
    awk -v n="$1" 'function row(r, reversed,   j, k, line) {
            line = ""
            for (j = 0; j < n; ++j) {
                k = reversed ? n - 1 - j : j
                line = line " " (k == 0 ? r : k % 2 ? (r + (k + 1) / 2) % n : (r + n - k / 2) % n)
            }
            print substr(line, 2)
        }
        BEGIN { for (r = 0; r < n; ++r) row(r, 0); if (n % 2) for (r = 0; r < n; ++r) row(r, 1) }'
}
mapfile -t turns < <(orders "$count")
# Once each to warm the caches, then in turns.
for ((program = 0; program < count; ++program)); do
    runProgram "$program"
    : >"$scratch/$program.txt"
done
for ((run = 0; run < runs; ++run)); do
    for program in ${turns[run % ${#turns[@]}]}; do
        runProgram "$program"
    done
done

echo "runs: $runs each, taken in turns"
echo "session bus: $busUsed"
# A program's first text waits for Qt to list every installed face: figures from machines with
# different fonts do not compare.
if command -v fc-list >/dev/null; then
    echo "installed font faces: $(fc-list | wc -l)"
fi
for ((program = 0; program < count; ++program)); do
    report "${names[program]}" "$scratch/$program.txt"
done
# Column 1 (time), 2 (memory), 3 (processor time) or 4 (page faults) of two programs' files:
# the second's median over the first's.
ratio() {
    awk -v a="$(cut -d' ' -f"$1" "$scratch/$2.txt" | median)" \
        -v b="$(cut -d' ' -f"$1" "$scratch/$3.txt" | median)" 'BEGIN { printf "%.2f", b / a }'
}
# Runs of one turn share the machine's load of the moment, which other work may change from
# turn to turn: the median of the turns' ratios is the steadier figure on a busy machine.
pairedRatio() {
    paste -d' ' <(cut -d' ' -f1 "$scratch/$1.txt") <(cut -d' ' -f1 "$scratch/$2.txt") |
        awk '{ print $2 / $1 }' | median | awk '{ printf "%.2f", $1 }'
}
# Each program's medians over the bare window's: time, the median of the turns' time ratios,
# peak memory, processor time and page faults; then time and peak memory over the line of text's.
# Where the time goes: on a machine whose cores the programs and the X server keep busy, time
# follows the processor time more than anything a second thread can overlap. The ratios to the
# line of text show what is each program's own beyond what any window with text pays.
echo
echo "over the bare window (goals: time at most 1.15, peak memory at most 1.30):"
columns='%-18s %6s %12s %8s %11s %8s %10s %12s\n'
# shellcheck disable=SC2059
printf "$columns" "" time "turns' time" memory processor faults "time/text" "memory/text"
for ((program = 1; program < count; ++program)); do
    overText=(- -)
    ((program == 1)) || overText=("$(ratio 1 1 "$program")" "$(ratio 2 1 "$program")")
    # shellcheck disable=SC2059
    printf "$columns" "${names[program]}:" "$(ratio 1 0 "$program")" \
        "$(pairedRatio 0 "$program")" "$(ratio 2 0 "$program")" "$(ratio 3 0 "$program")" \
        "$(ratio 4 0 "$program")" "${overText[@]}"
done
