#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer in its data folder, which keeps the
# schedules between runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

cd "$root"
scripts/install-deps.sh
generator=()
[[ -f build/run/CMakeCache.txt ]] || generator=(-G Ninja)
cmake -S . -B build/run "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/run --target smenograd novoplan import_program -j"$(nproc)"

platform=${QT_QPA_PLATFORM:-}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && ( -z "$platform" || "$platform" == xcb* || "$platform" == wayland* ) ]]; then
    echo "Нет графического дисплея (DISPLAY и WAYLAND_DISPLAY пусты): запустите 'xvfb-run -a scripts/run.sh' или 'QT_QPA_PLATFORM=vnc scripts/run.sh' и подключитесь VNC-клиентом к порту 5900." >&2
    exit 1
fi

# As the menu entry does: in the data folder, with no library search path that reads it.
exec "$root/resources/smenograd-desktop.sh" "$root/build/run/bin/smenograd"
