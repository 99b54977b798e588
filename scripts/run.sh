#!/usr/bin/env bash
# Builds the game and plays it.
#
#   bash scripts/run.sh [--dir DIR | --repo] [GAME OPTIONS]
#
#   (nothing)          play in the per-user folder, the one the installed
#                      launcher uses: ${XDG_DATA_HOME:-~/.local/share}/quarnel
#   --dir DIR          play in DIR (or set QUARNEL_DIR=DIR)
#   --repo             play on the repository's own res/ and maps/, so F3/F6
#                      edit the shipped world
#
# Every option of the game is passed on to it (quarnel --help says more):
#   --scale N, --fullscreen, --windowed, --record FILE, --play FILE,
#   --timedemo FILE, --frame-times CSV, --frame-hashes FILE, --version,
#   --escape TEXT
#   --help, -h         this text, and the folder it would play in
# A FILE or CSV is taken from the folder run.sh was started in, not the
# folder the game plays in.
#
# The per-user folder gets fresh pictures and sounds on every run; room files
# are copied only when the folder has none of that name yet, so the player's
# rooms and objects.bin are never overwritten. QUARNEL_BUILD_DIR builds and
# runs the game of another build folder (default: build/).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Empty: the launcher chooses the per-user folder by its own rules.
play_dir=${QUARNEL_DIR:-}
use_repo=0
game_args=()

usage() {
  sed -n '2,/^set -euo/{/^#/s/^# \{0,1\}//p}' "$0"
}
# What the player typed, as the game shows names (the launcher's --escape).
shown() {
  QUARNEL_BINARY=${QUARNEL_BUILD_DIR:-$root/build}/quarnel sh "$root/packaging/quarnel.sh" --escape "$1"
}
# A file named on the command line is where the caller stands.
from_here() {
  case $1 in
    /*) echo "$1" ;;
    *) echo "$PWD/$1" ;;
  esac
}

while [[ $# -gt 0 ]]; do
  case $1 in
    --repo) use_repo=1 ;;
    --dir|--dir=*)
      if [[ $1 == --dir ]]; then
        [[ $# -ge 2 ]] || { echo "run.sh: --dir needs a folder" >&2; exit 2; }
        play_dir=$2
        shift
      else
        play_dir=${1#--dir=}
      fi
      # Empty would be the default folder, which the player did not ask for.
      [[ -n $play_dir ]] || { echo "run.sh: --dir needs a folder, not an empty name" >&2; exit 2; }
      ;;
    --fullscreen|--windowed|--scale=*|--version) game_args+=("$1") ;;
    --scale|--escape)
      [[ $# -ge 2 ]] || { echo "run.sh: $1 needs a value" >&2; exit 2; }
      game_args+=("$1" "$2")
      shift
      ;;
    --record|--play|--timedemo|--frame-times|--frame-hashes)
      # A missing file is the game's to report, as it does for its own.
      if [[ $# -ge 2 && -n $2 && $2 != --* ]]; then
        game_args+=("$1" "$(from_here "$2")")
        shift
      else
        game_args+=("$1")
      fi
      ;;
    -h|--help)
      usage
      # Where it would play, as the launcher decides (its last line; the
      # game's own help before it is the one in quarnel --help).
      QUARNEL_BINARY=${QUARNEL_BUILD_DIR:-$root/build}/quarnel QUARNEL_DIR=$play_dir \
        sh "$root/packaging/quarnel.sh" --help 2>/dev/null | tail -n 1 || true
      exit 0
      ;;
    *) echo "run.sh: unknown argument '$(shown "$1")'" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

bash "$root/scripts/setup.sh" play

# Only the game itself is built here. Where the test command's packages are
# there, build/ is configured as the test command has it, so the two share
# it without reconfiguring; else without the tests, benchmarks and tools,
# whose packages playing does not need.
with_tests=OFF
bash "$root/scripts/setup.sh" --check test && with_tests=ON
build=${QUARNEL_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARNEL_TESTS=$with_tests -DQUARNEL_BENCH=$with_tests -DQUARNEL_TOOLS=$with_tests >/dev/null
cmake --build "$build" --target quarnel -j "$(nproc)"
binary=$build/quarnel

if [[ $use_repo -eq 1 ]]; then
  cd "$root"
  exec "$binary" ${game_args[@]+"${game_args[@]}"}
fi

# The installed launcher fills and enters the per-user folder; here it takes
# the game and its data from this source tree.
QUARNEL_BINARY=$binary QUARNEL_DATA=$root QUARNEL_DIR=$play_dir exec sh "$root/packaging/quarnel.sh" \
  ${game_args[@]+"${game_args[@]}"}
