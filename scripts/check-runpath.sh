#!/usr/bin/env bash
# Fails when a program or library built in the given build folders carries a library search
# path (RPATH or RUNPATH) with an empty or relative entry: the dynamic loader reads such an entry
# against the current folder, and the programs run in the user's data folder, where anyone who
# can drop a file could have a library of theirs loaded.
# Usage: scripts/check-runpath.sh BUILD-FOLDER...
set -euo pipefail

checked=0
faults=0
for build in "$@"; do
    while IFS= read -r -d '' file; do
        readelf -h "$file" >/dev/null 2>&1 || continue
        checked=$((checked + 1))
        while IFS= read -r line; do
            paths=$(sed -n 's/.*Library r\(un\)\{0,1\}path: \[\(.*\)\]$/\2/p' <<<"$line")
            # Every entry, the empty ones included (awk keeps them, unlike read -a).
            unsafe=$(awk -F: '{ if (NF == 0) print ""; for (i = 1; i <= NF; i++) print $i }' \
                <<<"$paths" | grep -cv '^/' || true)
            if [[ $unsafe -gt 0 ]]; then
                echo "$file: в пути поиска библиотек [$paths] пустых или относительных" \
                    "элементов: $unsafe" >&2
                faults=$((faults + 1))
            fi
        done < <(readelf -d "$file" | grep -E '\((RPATH|RUNPATH)\)' || true)
    done < <(find "$build" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print0)
done
if [[ $checked -eq 0 ]]; then
    echo "Нет собранных программ в $*" >&2
    exit 1
fi
if [[ $faults -gt 0 ]]; then
    exit 1
fi
echo "Пути поиска библиотек в порядке: проверено файлов: $checked"
