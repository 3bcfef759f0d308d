#!/bin/sh
# Starts the viewer (or the program given) in the user's data folder, where its store lives,
# rather than in whatever folder the desktop happens to start programs in.
# A relative XDG_DATA_HOME is ignored, as the XDG rules say and smena does.
case ${XDG_DATA_HOME-} in
/*) data=$XDG_DATA_HOME/smenograd ;;
*) data=$HOME/.local/share/smenograd ;;
esac
mkdir -p "$data" && cd "$data" || exit 1
# An empty or relative entry of the library search path would be read against the data folder:
# only absolute ones are passed on.
kept=
set -f
old_ifs=$IFS
IFS=:
for entry in ${LD_LIBRARY_PATH-}; do
    case $entry in
    /*) kept=${kept:+$kept:}$entry ;;
    esac
done
IFS=$old_ifs
set +f
if [ -n "$kept" ]; then
    export LD_LIBRARY_PATH="$kept"
else
    unset LD_LIBRARY_PATH
fi
exec "${1:-$(dirname "$(readlink -f "$0")")/smenograd}"
