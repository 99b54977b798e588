#!/bin/sh
# Starts the installed game in the player's own folder.
#
# The installation is read-only and shared; the game reads and writes
# everything relative to its working directory (res/, maps/, objects.bin).
# So the player gets a folder of their own,
#   ${QUARNEL_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quarnel}
# (XDG_DATA_HOME only when it is an absolute path)
# made on the first run: its pictures and sounds are refreshed from the
# installation on every run, room files are copied only when the folder has
# none of that name yet, and objects.bin is never touched, so the player's
# rooms and saved game survive updates of the package. One game plays in a
# folder at a time.
set -eu

# The installation's layout, relative to this script (games/ of the prefix),
# so the package works from any prefix.
self=$0
case $self in
  */*) ;;
  *) self=$(command -v -- "$self") ;;
esac
prefix=$(dirname "$(dirname "$(readlink -f "$self")")")
# scripts/run.sh points these at a source tree's build and data instead.
binary=${QUARNEL_BINARY:-$prefix/lib/games/quarnel/quarnel}
data=${QUARNEL_DATA:-$prefix/share/games/quarnel}

# A name from the command line, the environment or the disk, as the game
# shows names: its control characters escaped (quarnel --escape). Without
# a game that runs, every byte but printable ASCII shows as '?'.
shown() {
  if [ -x "$binary" ] && "$binary" --escape "$1" 2>/dev/null; then
    return 0
  fi
  printf '%s' "$1" | LC_ALL=C tr -c '[:print:]' '?'
  echo
}

# XDG_DATA_HOME counts only when it is an absolute path.
case ${XDG_DATA_HOME:-} in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=${HOME:+$HOME/.local/share} ;;
esac

# --help and --version need no folder and no display: the game answers them
# where it stands (the first of them counts, as the game reads it), and
# --help ends with the folder this launcher plays in, said even when the
# game is missing.
asks=
for arg in "$@"; do
  case $arg in
    -h|--help|--version|--escape) asks=$arg; break ;;
  esac
done
# --escape TEXT shows TEXT as the launcher shows names, for scripts that
# print what a player typed.
if [ "$asks" = --escape ]; then
  text=
  for arg in "$@"; do
    if [ -n "$text" ]; then
      shown "$arg"
      exit 0
    fi
    [ "$arg" = --escape ] && text=next
  done
  echo "quarnel: --escape needs a text" >&2
  exit 2
fi
if [ -n "$asks" ]; then
  status=0
  if [ -x "$binary" ]; then
    "$binary" "$@" || status=$?
  else
    echo "quarnel: the game is not installed completely (looked for $(shown "$binary"))" >&2
    status=1
  fi
  if [ "$asks" != --version ]; then
    echo "Plays in $(shown "${QUARNEL_DIR:-${data_home:-\$HOME/.local/share}/quarnel}") (set QUARNEL_DIR to play elsewhere)."
  fi
  exit $status
fi

if [ -z "${QUARNEL_DIR:-}" ] && [ -z "$data_home" ]; then
  echo "quarnel: neither HOME nor an absolute XDG_DATA_HOME is set; no folder to play in" >&2
  exit 1
fi
play_dir=${QUARNEL_DIR:-$data_home/quarnel}
# Relative to where the launcher started, and never taken by cd or mkdir for
# an option ("-" would be the previous folder, "-x" an option).
case $play_dir in
  /*) ;;
  *) play_dir=$PWD/$play_dir ;;
esac

if [ ! -x "$binary" ] || [ ! -d "$data/res" ]; then
  echo "quarnel: the game is not installed completely (looked for $(shown "$binary") and $(shown "$data/res"))" >&2
  exit 1
fi

# The game asks SDL for its X11 driver unless SDL_VIDEODRIVER names another,
# so it needs an X display that answers.
case ${SDL_VIDEODRIVER:-x11} in
  x11)
    if [ -z "${DISPLAY:-}" ]; then
      echo "quarnel: no DISPLAY is set; the game needs a graphical session" >&2
      exit 1
    fi
    if command -v xdpyinfo >/dev/null 2>&1 &&
      ! timeout 10 xdpyinfo >/dev/null 2>&1; then
      echo "quarnel: the display $(shown "$DISPLAY") does not answer; the game needs a graphical session" >&2
      exit 1
    fi
    ;;
esac

# The play folder and maps/ hold the player's saved game and rooms: a link
# there to nothing may name a disk not mounted now, so it is left for the
# player to mend, never replaced by a fresh folder.
if [ -L "$play_dir" ] && [ ! -e "$play_dir" ]; then
  echo "quarnel: $(shown "$play_dir") is a link to $(shown "$(readlink -- "$play_dir")"), which is not there; left as it is" >&2
  exit 1
fi
mkdir -p -- "$play_dir"
if [ -L "$play_dir/maps" ] && [ ! -e "$play_dir/maps" ]; then
  echo "quarnel: $(shown "$play_dir/maps") is a link to $(shown "$(readlink -- "$play_dir/maps")"), which is not there; left as it is" >&2
  exit 1
fi

# One game per folder. The game takes this lock, on the folder itself,
# and so does the launcher while it refreshes the folder, so that it never
# changes the files of a game playing there; it lets go as the game starts.
# The lines are the game's own.
real_dir=$(cd -- "$play_dir" && pwd -P)
if command -v flock >/dev/null 2>&1; then
  if [ ! -r "$play_dir" ]; then
    echo "quarnel: cannot lock $(shown "$real_dir") (Permission denied), so another game may be playing there" >&2
    exit 1
  fi
  exec 9<"$play_dir"
  # 75 is a lock held by another; any other failure is a file system
  # without locks, played unguarded as the game does.
  flock -n -E 75 9 2>/dev/null || if [ $? -eq 75 ]; then
    echo "quarnel: another game is already playing in $(shown "$real_dir") (one game per folder)" >&2
    exit 1
  fi
fi

# res/ is ours, refreshed on every run: a link there (res/ itself, even to
# nothing, or any file in it) or a pipe is replaced, never written through
# or waited on. A folder under a file's name may hold the player's things:
# it is named and left.
if [ -L "$play_dir/res" ]; then
  rm -f -- "$play_dir/res"
fi
# One folder at a time, so that a failure is told once.
for dir in "$play_dir/res" "$play_dir/maps"; do
  mkdir -p -- "$dir"
done
for file in "$data"/res/*; do
  [ -f "$file" ] || continue
  target=$play_dir/res/$(basename "$file")
  if [ -d "$target" ] && [ ! -L "$target" ]; then
    echo "quarnel: $(shown "$target") is a folder where the game's file belongs; move it away to play" >&2
    exit 1
  fi
  if [ -L "$target" ] || { [ -e "$target" ] && [ ! -f "$target" ]; }; then
    rm -f -- "$target"
  fi
  cp -- "$file" "$target"
done
# Rooms are the player's: copied only under a name that holds nothing yet,
# not even a link to nothing.
for room_file in "$data"/maps/*; do
  [ -f "$room_file" ] || continue
  target=$play_dir/maps/$(basename "$room_file")
  if [ -L "$target" ] && [ ! -e "$target" ]; then
    echo "quarnel: $(shown "maps/$(basename "$room_file")") is a link to nothing; left as it is" >&2
    continue
  fi
  [ -e "$target" ] || cp -- "$room_file" "$target"
done

cd "$play_dir"
exec "$binary" "$@" 9<&-
