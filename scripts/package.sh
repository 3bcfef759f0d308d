#!/usr/bin/env bash
# Builds the Debian package build/package/smenograd_<version>_amd64.deb from a Release build of
# its own and checks it: no library search path in its programs, no error from lintian.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
build=build/package

# Debian's own compiler and linker flags for hardened programs, less the debug information
# that the package would strip again.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxx_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
linker_flags=$(dpkg-buildflags --get LDFLAGS)

echo "== Сборка пакета"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DSMENOGRAD_TESTS=OFF -DSMENOGRAD_BENCH=OFF -DSMENOGRAD_FUZZ=OFF \
    -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$linker_flags" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/smenograd_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package="$root/$build/smenograd_${version}_amd64.deb"
[[ -f "$package" ]] || { echo "CPack не собрал пакет $package" >&2; exit 1; }

echo "== Проверка пакета"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$package" "$contents"
# The programs link only system libraries, so an installed one needs no search path.
while IFS= read -r -d '' file; do
    readelf -h "$file" >/dev/null 2>&1 || continue
    if readelf -d "$file" | grep -qE '\((RPATH|RUNPATH)\)'; then
        echo "У ${file#"$contents"} в пакете задан путь поиска библиотек (RPATH/RUNPATH)" >&2
        exit 1
    fi
done < <(find "$contents" -type f -print0)
if ! lintian --info --display-level '>=warning' "$package"; then
    echo "lintian нашёл ошибки в пакете $package" >&2
    exit 1
fi
echo "Пакет готов: $package"
