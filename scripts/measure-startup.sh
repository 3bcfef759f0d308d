#!/usr/bin/env bash
# Start-up of the viewer against a minimal Qt Widgets program with one empty window: the time
# from starting each program until its first window has painted, over several runs taken in
# turns, and the peak memory (maximum resident set) of both. Both programs quit right after
# that first paint. Without a display it runs itself under Xvfb.
#   scripts/measure-startup.sh [runs]      (default 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

build="$root/build/run"
generator=()
[[ -f "$build/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target smenograd -j"$(nproc)" >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/minimal" "$scratch/store" "$scratch/config"
cat >"$scratch/minimal/main.cpp" <<'CPP'
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

// Prints the wall clock in microseconds once the window has painted, then quits.
class Probe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("shown %lld\n", static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(399, 317);
    window.installEventFilter(new Probe);
    window.show();
    return app.exec();
}
CPP
cat >"$scratch/minimal/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(minimal_window LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(minimal_window main.cpp)
target_link_libraries(minimal_window PRIVATE Qt6::Widgets)
CMAKE
cmake -S "$scratch/minimal" -B "$scratch/minimal/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$scratch/minimal/build" >/dev/null

export LC_ALL=C SMENOGRAD_STARTUP_PROBE=1 XDG_CONFIG_HOME="$scratch/config"

# One run: "<milliseconds until shown> <peak memory in KiB>".
measure() {
    local start output
    start=$EPOCHREALTIME
    output=$(cd "$scratch/store" && /usr/bin/time -f 'peak %M' "$@" 2>&1)
    awk -v start="$start" '/^shown/ { shown = $2 } /^peak/ { peak = $2 }
        END { printf "%.1f %d\n", (shown - start * 1000000) / 1000, peak }' <<<"$output"
}

summary() {
    sort -n | awk '{ t[NR] = $1; m += $2; s += $1 }
        END { printf "median %.1f ms, mean %.1f ms, min %.1f ms, max %.1f ms, peak memory %.1f MiB\n",
              (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), s / NR, t[1], t[NR],
              m / NR / 1024 }'
}

measure "$scratch/minimal/build/minimal_window" >/dev/null # warm the caches once for both
measure "$build/bin/smenograd" >/dev/null
: >"$scratch/minimal.txt"
: >"$scratch/viewer.txt"
for ((run = 0; run < runs; ++run)); do
    measure "$scratch/minimal/build/minimal_window" >>"$scratch/minimal.txt"
    measure "$build/bin/smenograd" >>"$scratch/viewer.txt"
done

echo "runs: $runs each, taken in turns"
echo "minimal window: $(summary <"$scratch/minimal.txt")"
echo "smenograd:      $(summary <"$scratch/viewer.txt")"
median() { cut -d' ' -f1 "$1" | sort -n | awk '{ t[NR] = $1 }
    END { print (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) }'; }
awk -v a="$(median "$scratch/minimal.txt")" -v b="$(median "$scratch/viewer.txt")" \
    'BEGIN { printf "ratio of medians: %.2f (goal: at most 1.30)\n", b / a }'
