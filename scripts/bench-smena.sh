#!/usr/bin/env bash
# smena's whole run against cal's, each pair of commands run in turns by bench/compare_commands:
#   smena -3 on a store of 30 schedules against cal -3   (goal: at most 1.5 times cal's time)
#   smena --date завтра against cal                       (goal: at most 1.2 times cal's time)
# once as typed (the default schedule comes from the viewer's settings) and once with -s 1,
# which reads no settings; then smena -3 -s 1 with the most day changes a schedule keeps
# (20,000) against the same store with two (goal: at most 1.3 times); and smena --hours -y of a
# rota with working times against smena -y of it (goal: at most 1.2 times). From the Release build in
# build/release, configured here when missing.
#   scripts/bench-smena.sh [runs]      (default 300)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-300}

build="$root/build/release"
generator=()
[[ -f "$build/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DSMENOGRAD_BENCH=ON \
    >/dev/null
cmake --build "$build" --target smena make_store compare_commands -j"$(nproc)" >/dev/null
command -v cal >/dev/null || { echo "cal не найден: его ставит scripts/install-deps.sh (пакет ncal)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/store" "$scratch/changes-store" "$scratch/config"
"$build/bin/make_store" "$scratch/store" 30
"$build/bin/make_store" "$scratch/changes-store" 30 20000
# Schedule 1's day and night shifts, in the hours file's own form.
printf 'smenograd-hours 1\n1 08:00 20:00 60\n2 20:00 08:00 60\n' >"$scratch/store/rasp1.hrs"
export XDG_CONFIG_HOME="$scratch/config" LC_ALL=C.UTF-8
smena=("$build/bin/smena" "--store=$scratch/store")

compare() {
    echo "== $1 (goal: at most $2)"
    shift 2
    "$build/bin/compare_commands" "$runs" "$@"
    echo
}
compare "smena -3 against cal -3" 1.50 "${smena[@]}" -3 --vs cal -3
compare "smena -3 -s 1 against cal -3" 1.50 "${smena[@]}" -3 -s 1 --vs cal -3
compare "smena --date завтра against cal" 1.20 "${smena[@]}" --date завтра --vs cal
compare "smena --date завтра -s 1 against cal" 1.20 "${smena[@]}" --date завтра -s 1 --vs cal
compare "smena -3 -s 1 with 20,000 day changes against 2" 1.30 \
    "$build/bin/smena" "--store=$scratch/changes-store" -3 -s 1 --vs "${smena[@]}" -3 -s 1
compare "smena --hours -y -s 1 against smena -y -s 1" 1.20 "${smena[@]}" --hours -y -s 1 \
    --vs "${smena[@]}" -y -s 1
