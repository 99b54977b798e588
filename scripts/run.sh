#!/usr/bin/env bash
# Builds the game and plays it.
#
#   bash scripts/run.sh              play in the per-user folder (the one
#                                    the installed launcher uses)
#   bash scripts/run.sh --dir DIR    play in DIR (or set QUARNEL_DIR=DIR)
#   bash scripts/run.sh --repo       play on the repository's own res/ and maps/,
#                                    so F3/F6 edit the shipped world
#   --scale N, --fullscreen, --windowed are passed on to the game
#
# The per-user folder gets fresh pictures and sounds on every run; room files
# are copied only when the folder has none of that name yet, so the player's
# rooms and objects.bin are never overwritten.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Empty: the launcher chooses the per-user folder by its own rules.
play_dir=${QUARNEL_DIR:-}
use_repo=0
game_args=()

usage() {
  sed -n '2,13s/^# \{0,1\}//p' "$0"
}

while [[ $# -gt 0 ]]; do
  case $1 in
    --repo) use_repo=1 ;;
    --dir)
      [[ $# -ge 2 ]] || { echo "run.sh: --dir needs a folder" >&2; exit 2; }
      play_dir=$2
      shift
      ;;
    --dir=*) play_dir=${1#--dir=} ;;
    --fullscreen|--windowed|--scale=*) game_args+=("$1") ;;
    --scale)
      [[ $# -ge 2 ]] || { echo "run.sh: --scale needs a number" >&2; exit 2; }
      game_args+=("$1" "$2")
      shift
      ;;
    -h|--help)
      usage
      # Where it would play, as the launcher decides.
      QUARNEL_DIR=$play_dir sh "$root/packaging/quarnel.sh" --help | sed -n '2p'
      exit 0
      ;;
    *) echo "run.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

bash "$root/scripts/setup.sh"

# Same configuration as the test command, so the two share build/ without
# reconfiguring; only the game itself is built here.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target quarnel -j "$(nproc)"
binary=$root/build/quarnel

if [[ $use_repo -eq 1 ]]; then
  cd "$root"
  exec "$binary" ${game_args[@]+"${game_args[@]}"}
fi

# The installed launcher fills and enters the per-user folder; here it takes
# the game and its data from this source tree.
QUARNEL_BINARY=$binary QUARNEL_DATA=$root QUARNEL_DIR=$play_dir exec sh "$root/packaging/quarnel.sh" \
  ${game_args[@]+"${game_args[@]}"}
