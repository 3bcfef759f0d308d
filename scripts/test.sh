#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test twice: a normal build, then a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. The fuzz targets run in between, and
# CMake's default generator builds the project once.
# Last, the Debian package is built, installed, started and purged (scripts/test-package.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
jobs=$(nproc)

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j"$jobs"
    scripts/check-runpath.sh "$dir"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "== Обычная сборка"
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSMENOGRAD_BENCH=ON

echo "== Имена функций и типов (clang-tidy)"
scripts/check-names.sh build/test

echo "== Сборка генератором CMake по умолчанию (Unix Makefiles)"
# Ninja makes the folders of a build's outputs itself and Make does not, so Make builds the project
# too, once, without the benchmarks; its tests are built, not run again.
cmake -S . -B build/make -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSMENOGRAD_BENCH=OFF >/dev/null
cmake --build build/make -j"$jobs"
scripts/check-runpath.sh build/make

echo "== Установка: ярлык, значки и производственные календари"
installed=$(mktemp -d)
DESTDIR="$installed" cmake --install build/test --prefix /usr >/dev/null
desktop-file-validate "$installed/usr/share/applications/smenograd.desktop"
for icon in {16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/smenograd.png \
    scalable/apps/smenograd.svg; do
    [[ -s "$installed/usr/share/icons/hicolor/$icon" ]] || { echo "Нет значка $icon" >&2; exit 1; }
done
for calendar in production-calendar-{ru,by,kz}.tsv README.md; do
    cmp -s "resources/calendars/$calendar" "$installed/usr/share/smenograd/calendars/$calendar" ||
        { echo "Не установлен календарь $calendar" >&2; exit 1; }
done
rm -rf "$installed"

echo "== Фаззинг"
scripts/fuzz.sh
scripts/check-runpath.sh build/fuzz

echo "== Сборка с AddressSanitizer и UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DSMENOGRAD_SANITIZE=ON -DSMENOGRAD_BENCH=OFF

echo "== Пакет Debian: сборка, установка, запуск и удаление"
scripts/test-package.sh
