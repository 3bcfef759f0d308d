#!/usr/bin/env bash
# The naming check of the project's own sources: clang-tidy's readability-identifier-naming
# alone (see .clang-tidy), over the compile commands of a build, files in parallel.
# Usage: scripts/check-names.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet \
    "^$root/(store|platform|calendar_export|viewer|editor|importer|terminal|reminder|tests)/" >"$log" 2>&1; then
    grep -E "(error|warning):" "$log" | sort -u >&2 || cat "$log" >&2
    echo "Имена не по правилам: функции и методы camelCase, типы PascalCase (.clang-tidy)" >&2
    exit 1
fi
