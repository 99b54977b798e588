#!/usr/bin/env bash
# Takes the README's screenshots from the real game on a private Xvfb, driven
# by real key and mouse input, into docs/screenshots/:
#   menu.png        the title menu
#   options.png     the options screen (O on the title)
#   play.png        a new game in room (0, 0), the enemies on their way
#   paused.png      that game paused (P)
#   editor.png      the room editor (F3) with its pointer over the room
#   transition.png  the view scrolling north from (0, 0) to (0, -1)
#   fallen.png      the moment after a fall, before the title
#   new_game_question.png  "new game" over a save asks first
#   gunner.png      the first boss's cave, its stand marks and scorched arc,
#   wanderer.png    the wanderer's hall, its alcoves marked,
#   storm.png       the last boss's room, its oil spot marked: each as the
#                   winning demo (tests/winning_run.demo) plays it
#
#   bash scripts/screenshots.sh [BUILD_DIR]   default build/ (the game is built)
#
# The game plays in a scratch copy of res/ and maps/, so the repository and
# your own saved game are not touched.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build=${1:-$root/build}
out=$root/docs/screenshots

cmake -S "$root" -B "$build" >/dev/null || exit 1
cmake --build "$build" --target quarnel -j 2 >/dev/null || { echo "screenshots: build failed" >&2; exit 1; }
binary=$(cd "$build" && pwd)/quarnel

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-shots.XXXXXX")
game_pid=
cleanup_extra() { stop_process "$game_pid"; }
cleanup_on_exit

die() { echo "screenshots: $*" >&2; [[ -f $scratch/game.err ]] && cat "$scratch/game.err" >&2; exit 1; }

start_xvfb "$scratch" || die "Xvfb did not start"
export DISPLAY=$display
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

mkdir -p "$scratch/game" "$out"
cp -R "$root/res" "$root/maps" "$scratch/game/"
: >"$scratch/game.out"
(cd "$scratch/game" && exec "$binary") >"$scratch/game.out" 2>"$scratch/game.err" &
game_pid=$!
wait_until 60 grep -qx "Loaded music" "$scratch/game.out" || die "the game did not start"
window=
find_window() { window=$(xdotool search --onlyvisible --name '^Quarnel$' 2>/dev/null | head -n 1); [[ -n $window ]]; }
wait_until 30 find_window || die "no window"
xdotool mousemove --window "$window" 320 240 windowfocus --sync "$window"

grab() {  # grab FILE
  timeout 10 import -silent -window "$window" "png:$1.raw.png" && convert "$1.raw.png" -strip "$1" && rm -f "$1.raw.png"
}
lit() { grab "$scratch/first.png" && [[ $(convert "$scratch/first.png" -format '%[fx:maxima]' info:) != 0 ]]; }
wait_until 30 lit || die "the window stayed black"
tap() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.4; }
# Pixels that differ between two pictures (a little tolerance for blending).
differ() { compare -fuzz 5% -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

echo "== title menu"
sleep 1
grab "$out/menu.png"

echo "== options"
tap o
grab "$out/options.png"
tap Escape

echo "== play"
tap Left  # "new game" to the top of the ring
tap Return
wait_until 30 grep -qx "Loaded map" "$scratch/game.out" || die "no game started"
sleep 1.2  # the enemies leave the hedge
grab "$out/play.png"
tap F6  # a save, for the fall and the question below

echo "== paused"
tap p
grab "$out/paused.png"
tap p

echo "== room editor"
tap F3
xdotool mousemove --window "$window" 232 176
# Wheel up four steps: ground tile 5 (grass), its decoration 37 (a barrel).
xdotool click 4 click 4 click 4 click 4
sleep 0.5
grab "$out/editor.png"

echo "== transition"
# With the editor on the player walks through the closed door. Hold Up and
# grab as fast as import goes; the scroll lasts half a second.
xdotool mousemove --window "$window" 630 400
grab "$scratch/walk0.png"
xdotool keydown Up
for i in $(seq 1 50); do
  grab "$scratch/walk$i.png" || cp "$scratch/walk$((i - 1)).png" "$scratch/walk$i.png"
done
xdotool keyup Up
# Walking changes a few sprites from one grab to the next; a scrolling view
# changes most of the room area. A frame that differs that much from both
# the grab before and the grab after is in mid-scroll.
big=$((640 * 416 / 3))
best=
for i in $(seq 1 49); do
  before=$(differ "$scratch/walk$i.png" "$scratch/walk$((i - 1)).png")
  ((${before%.*} > big)) || continue
  after=$(differ "$scratch/walk$i.png" "$scratch/walk$((i + 1)).png")
  if ((${after%.*} > big)); then
    best=$scratch/walk$i.png
    break
  fi
done
[[ -n $best ]] || die "no frame of the scroll was caught (run it again)"
cp "$best" "$out/transition.png"

tap Escape
tap Escape
wait "$game_pid"
status=$?
game_pid=
[[ $status -eq 0 ]] || die "the game ended with $status"

echo "== after a fall, and the question before a new game"
# The save of the first run, its player's health (a float at byte 20 of the
# first record) made -0.5: "start game" ends at once.
[[ -f $scratch/game/objects.bin ]] || die "F6 wrote no objects.bin"
printf '\x00\x00\x00\xbf' | dd of="$scratch/game/objects.bin" bs=1 seek=20 conv=notrunc status=none
: >"$scratch/game.out"
(cd "$scratch/game" && exec "$binary") >"$scratch/game.out" 2>"$scratch/game.err" &
game_pid=$!
wait_until 60 grep -qx "Loaded music" "$scratch/game.out" || die "the game did not start again"
wait_until 30 find_window || die "no window the second time"
xdotool mousemove --window "$window" 320 240 windowfocus --sync "$window"
wait_until 30 lit || die "the window stayed black the second time"
xdotool keydown Return; sleep 0.1; xdotool keyup Return
wait_until 10 grep -qx "Loaded map" "$scratch/game.out" || die "start game loaded nothing"
grab "$out/fallen.png"  # within the beat's second and a half
sleep 2  # the title comes back
tap Left
tap Return
grab "$out/new_game_question.png"
tap Escape  # answers no
tap Escape
wait "$game_pid"
status=$?
game_pid=
[[ $status -eq 0 ]] || die "the game ended with $status the second time"

echo "== the boss rooms"
# The winning demo walks into the cave about 22 seconds of play in, the
# wanderer's hall at 57 and the last room at 182. Each is known by the gold
# of its stand marks where its room lays them (cells 8, 1 and 10, 6 of the
# cave; 1, 3 and 18, 10 of the hall; 9, 6 of the last room, on its red
# temple floor); two seconds later the fight is on.
: >"$scratch/game.out"
(cd "$scratch/game" && exec "$binary" --play "$root/tests/winning_run.demo") >"$scratch/game.out" 2>"$scratch/game.err" &
game_pid=$!
wait_until 60 grep -qx "Loaded music" "$scratch/game.out" || die "the demo did not start"
wait_until 30 find_window || die "no window for the demo"
gold() { echo "p{$1,$2}.r>0.8 && p{$1,$2}.g>0.6 && p{$1,$2}.b<0.5"; }
shows() {  # shows FX: the window's picture now meets FX
  grab "$scratch/now.png" && [[ $(convert "$scratch/now.png" -format "%[fx:$1]" info:) == 1 ]]
}
boss_room() {  # boss_room NAME FX SECONDS
  wait_until "$3" shows "$2" || die "the demo never showed the room of $1.png"
  sleep 2
  grab "$out/$1.png"
}
boss_room gunner "$(gold 272 48) && $(gold 336 208) && p{16,16}.r<0.5" 120
boss_room wanderer "$(gold 48 112) && $(gold 592 336)" 120
boss_room storm "$(gold 304 208) && p{80,80}.r>0.2 && p{80,80}.g<0.2 && p{80,80}.b<0.2" 300
stop_process "$game_pid"
game_pid=
echo "screenshots: menu.png options.png play.png paused.png editor.png transition.png fallen.png new_game_question.png gunner.png wanderer.png storm.png in docs/screenshots/"
