#!/bin/sh
# Starts the viewer from the menu in the user's data folder, where its store lives,
# rather than in whatever folder the desktop happens to start programs in.
data="${XDG_DATA_HOME:-$HOME/.local/share}/smenograd"
mkdir -p "$data" && cd "$data" || exit 1
exec "$(dirname "$(readlink -f "$0")")/smenograd"
