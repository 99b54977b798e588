#!/usr/bin/env bash
# Plays a short game of the real binary under valgrind's memcheck, on a
# private Xvfb, in a scratch copy of res/ and maps/: "start game", walking
# east and north (into the next room), the editor painting with every
# button and the wheel, F6, F5, Escape to the menu and Escape to quit.
# Reports that lie wholly in system libraries are suppressed by name in
# tests/valgrind.supp; the script prints memcheck's summary (errors, and
# leaks: blocks no pointer reaches count as errors), the suppressions used
# and every report left.
#
#   bash scripts/valgrind.sh [BUILD_DIR]   default: build/ (built already)
#
# Needs valgrind, Xvfb and xdotool. Exits 0 when memcheck reported no error
# outside the suppressions, 1 otherwise.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build=$(cd "${1:-$root/build}" 2>/dev/null && pwd) || { echo "valgrind.sh: no build directory ${1:-$root/build}" >&2; exit 1; }
[[ -x $build/quarnel ]] || { echo "valgrind.sh: $build/quarnel is not built" >&2; exit 1; }
for tool in valgrind Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "valgrind.sh: $tool is missing (apt-get install valgrind xvfb xdotool)" >&2; exit 1; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-valgrind.XXXXXX")
game_pid=
cleanup_extra() { stop_process "$game_pid"; }
cleanup_on_exit
start_xvfb "$scratch" || exit 1
export DISPLAY=$display

mkdir "$scratch/play"
cp -R "$root/res" "$root/maps" "$scratch/play/"
log=$scratch/memcheck.log
(cd "$scratch/play" && exec env SDL_AUDIODRIVER=dummy valgrind --tool=memcheck \
  --suppressions="$root/tests/valgrind.supp" --num-callers=40 -s --log-file="$log" \
  --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  "$build/quarnel" >"$scratch/game.out" 2>"$scratch/game.err") &
game_pid=$!

echo "== memcheck on $DISPLAY (everything is slow under valgrind)"
until grep -q "Loaded music" "$scratch/game.out" 2>/dev/null; do
  kill -0 "$game_pid" 2>/dev/null || { echo "valgrind.sh: the game ended during start-up" >&2; exit 1; }
  sleep 1
done
window=$(xdotool search --onlyvisible --name '^Quarnel$' | head -n 1)
[[ -n $window ]] || { echo "valgrind.sh: the game's window did not appear" >&2; exit 1; }
# No window manager: the keyboard goes where the focus is set.
xdotool mousemove --window "$window" 320 240
for _ in $(seq 1 50); do
  xdotool windowfocus --sync "$window" 2>/dev/null
  [[ $(xdotool getwindowfocus) == "$window" ]] && break
  sleep 0.2
done
# A frame takes seconds under valgrind, and a key pressed and released
# within one frame is lost: keys are held for several frames' time.
start=$SECONDS
xdotool keydown Return
for _ in $(seq 1 300); do
  grep -q "Loaded map" "$scratch/game.out" && break
  sleep 1
done
xdotool keyup Return
frame=$(((SECONDS - start) / 2 + 2))
echo "   the game started after $((SECONDS - start)) s: each key is held ${frame} s"
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep "$frame"; }
hold Right $((frame * 4))
hold Up $((frame * 4))
hold F3 "$frame"
for button in 1 2 3; do
  xdotool mousemove --window "$window" $((100 + button * 60)) 200 mousedown "$button"
  sleep "$frame"
  xdotool mouseup "$button"
done
xdotool click 4 click 4 click 5
hold F3 "$frame"
hold F6 "$frame"
hold F5 "$frame"
hold Escape "$frame"
hold Escape "$frame"
for _ in $(seq 1 300); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 1
done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "valgrind.sh: the game did not quit on Escape" >&2
  exit 1
fi
wait "$game_pid"
game_pid=

echo "== the game's lines"
cat "$scratch/game.out" "$scratch/game.err" | sed 's/^/   /'
echo "== written by F6: objects.bin of $(stat -c %s "$scratch/play/objects.bin" 2>/dev/null || echo no) bytes"
echo "== memcheck"
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable" "$log" | sed 's/^==[0-9]*== /   /'
echo "== suppressions used"
sed -n '/used_suppression:/s/^--[0-9]*-- *used_suppression: */   /p' "$log"
errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$log" | tail -n 1)
if [[ ${errors:-1} -ne 0 ]]; then
  echo "== reports left"
  awk '/^==[0-9]+== (Invalid|Conditional|Use of uninit|Syscall param|Mismatched|Source and destination|Argument|[0-9,]+ bytes in [0-9,]+ blocks are definitely)/ { show = 1 }
       show { print }
       /^==[0-9]+== $/ { show = 0 }' "$log" | head -n 300
  exit 1
fi
exit 0
