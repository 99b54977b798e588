#!/bin/sh
# Starts the installed game in the player's own folder.
#
# The installation is read-only and shared; the game reads and writes
# everything relative to its working directory (res/, maps/, objects.bin).
# So the player gets a folder of their own,
#   ${QUARNEL_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quarnel}
# made on the first run: its pictures and sounds are refreshed from the
# installation on every run, room files are copied only when the folder has
# none of that name yet, and objects.bin is never touched, so the player's
# rooms and saved game survive updates of the package.
set -eu

# The installation's layout, relative to this script (bin/ or games/ of the
# prefix), so the package works from any prefix.
self=$0
case $self in
  */*) ;;
  *) self=$(command -v -- "$self") ;;
esac
prefix=$(dirname "$(dirname "$(readlink -f "$self")")")
# scripts/run.sh points these at a source tree's build and data instead.
binary=${QUARNEL_BINARY:-$prefix/lib/quarnel/quarnel}
data=${QUARNEL_DATA:-$prefix/share/quarnel}

case ${1:-} in
  -h|--help)
    echo "usage: quarnel"
    echo "Plays in ${QUARNEL_DIR:-${XDG_DATA_HOME:-\$HOME/.local/share}/quarnel} (set QUARNEL_DIR to play elsewhere)."
    exit 0
    ;;
esac

if [ -z "${HOME:-}" ] && [ -z "${XDG_DATA_HOME:-}" ] && [ -z "${QUARNEL_DIR:-}" ]; then
  echo "quarnel: neither HOME nor XDG_DATA_HOME is set; no folder to play in" >&2
  exit 1
fi
play_dir=${QUARNEL_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quarnel}

if [ ! -x "$binary" ] || [ ! -d "$data/res" ]; then
  echo "quarnel: the game is not installed completely (looked for $binary and $data/res)" >&2
  exit 1
fi

# Without a display SDL would fall back to drawing in the terminal.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "quarnel: no DISPLAY is set; the game needs a graphical session" >&2
  exit 1
fi

mkdir -p "$play_dir/res" "$play_dir/maps"
cp -R "$data/res/." "$play_dir/res/"
for room_file in "$data"/maps/*; do
  [ -f "$room_file" ] || continue
  target=$play_dir/maps/$(basename "$room_file")
  [ -e "$target" ] || cp "$room_file" "$target"
done

cd "$play_dir"
exec "$binary" "$@"
