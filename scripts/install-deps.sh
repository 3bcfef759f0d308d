#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; skips apt when all
# of them are already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format clang-tidy
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev libx11-dev
    libjpeg62-turbo-dev libfontconfig-dev libgtest-dev libgmock-dev libbenchmark-dev libical-dev
    xvfb xauth xdotool imagemagick librsvg2-bin desktop-file-utils poppler-utils dbus-daemon
    fonts-dejavu-core fonts-dejavu-extra util-linux
    dpkg-dev file lintian ncal
    radicale python3-caldav openssl
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Устанавливаю пакеты: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
