#!/usr/bin/env bash
# The committed pictures, sounds, rooms, icons and world map are what the tools make:
# runs gen_assets, gen_maps and gen_worldmap from BUILD_DIR into a scratch
# folder and compares every file byte for byte with the repository's. Every
# committed room needs its description in tools/rooms/: a room painted in the
# game gets one from room_text.
# Usage: scripts/check_generated.sh [BUILD_DIR]   (default build/)
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build=${1:-$root/build}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-generated.XXXXXX")
cleanup_on_exit

status=0
differs() {  # differs MADE COMMITTED
  if ! cmp -s "$1" "$2"; then
    echo "check_generated: ${2#"$root"/} differs from what the tools make now"
    status=1
  fi
}

mkdir -p "$scratch/res" "$scratch/maps" "$scratch/icons"
"$build/gen_assets" "$scratch/res" >/dev/null || { echo "check_generated: gen_assets failed"; exit 1; }
"$build/gen_assets" --icons "$scratch/icons" >/dev/null || { echo "check_generated: gen_assets --icons failed"; exit 1; }
"$build/gen_maps" "$root/tools/rooms" "$scratch/maps" >/dev/null || { echo "check_generated: gen_maps failed"; exit 1; }
"$build/gen_worldmap" "$root/maps" "$root/res/tiles.png" "$scratch/worldmap.png" >/dev/null ||
  { echo "check_generated: gen_worldmap failed"; exit 1; }

for made in "$scratch"/res/*; do differs "$made" "$root/res/${made##*/}"; done
for committed in "$root"/res/*; do
  [[ -e $scratch/res/${committed##*/} ]] || { echo "check_generated: nothing makes res/${committed##*/}"; status=1; }
done
for made in "$scratch"/icons/*; do differs "$made" "$root/packaging/icons/${made##*/}"; done
for committed in "$root"/packaging/icons/*; do
  [[ -e $scratch/icons/${committed##*/} ]] || { echo "check_generated: nothing makes packaging/icons/${committed##*/}"; status=1; }
done
for made in "$scratch"/maps/*; do differs "$made" "$root/maps/${made##*/}"; done
for committed in "$root"/maps/*; do
  [[ -e $scratch/maps/${committed##*/} ]] ||
    { echo "check_generated: nothing makes maps/${committed##*/}: describe it with room_text"; status=1; }
done
differs "$scratch/worldmap.png" "$root/docs/worldmap.png"

[[ $status -eq 0 ]] && echo "check_generated: res/, maps/, packaging/icons/ and docs/worldmap.png are what the tools make"
exit $status
