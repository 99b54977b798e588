#!/usr/bin/env bash
# Builds the Debian package from a build directory, installs it with dpkg and
# plays the installed game as a new player would: the launcher from PATH,
# HOME and XDG_DATA_HOME in a scratch folder, a private Xvfb, real key
# presses. Checks that the player's folder is made and filled, that a new
# game saves there with F6 (objects.bin and maps/room0_0.bin), that Escape
# twice quits with exit code 0, and that a second run finds the saved game.
# The package is removed again at the end.
#
#   bash scripts/package_test.sh [BUILD_DIR]    default: build/ (built already)
#
# Needs root or sudo (dpkg -i), Xvfb, xdotool and ImageMagick (setup.sh).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" 2>/dev/null && pwd) || { echo "package_test: no build directory ${1:-$root/build}" >&2; exit 1; }
[[ -x $build/quarnel ]] || { echo "package_test: $build/quarnel is not built" >&2; exit 1; }

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "package_test: installing a package needs root or password-less sudo" >&2
  exit 1
fi
if [[ $(dpkg-query -W -f='${Status}' quarnel 2>/dev/null) == *" installed" ]]; then
  echo "package_test: a quarnel package is installed already; remove it first (dpkg -r quarnel)" >&2
  exit 1
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-package.XXXXXX")
xvfb_pid=
game_pid=
installed=0
failures=()
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  if [[ $installed -eq 1 ]]; then
    "${as_root[@]}" dpkg -r quarnel >"$scratch/remove.log" 2>&1 || cat "$scratch/remove.log" >&2
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() { echo "package_test: FAILED: $*" >&2; failures+=("$*"); }
fatal() {
  fail "$*"
  for log in "$scratch"/run*.out "$scratch"/run*.err; do
    [[ -s $log ]] && { echo "--- $log"; cat "$log"; }
  done >&2
  exit 1
}
# wait_until SECONDS COMMAND...: polls every 0.1 s.
wait_until() {
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
size_is() { [[ -f $1 && $(stat -c %s "$1") -eq $2 ]]; }
has_line() { grep -qx -- "$2" "$1" 2>/dev/null; }

# --- the package ------------------------------------------------------------
echo "== cpack -G DEB in $build"
(cd "$build" && cpack -G DEB -B "$scratch/package") >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fatal "cpack"; }
deb=$(find "$scratch/package" -maxdepth 1 -name "quarnel_*.deb" | head -n 1)
[[ -n $deb ]] || fatal "cpack made no quarnel_*.deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "   $(basename "$deb"): Depends: $depends"
for dep in libc6 libstdc++6 libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2 libgl1; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "the package does not depend on $dep"
done
[[ -n $(dpkg-deb -f "$deb" Maintainer) && -n $(dpkg-deb -f "$deb" Description) ]] ||
  fail "the package has no maintainer or description"

echo "== dpkg -i"
# Another dpkg run may hold the lock for a moment.
for _ in 1 2 3 4 5 6; do
  if "${as_root[@]}" dpkg -i "$deb" >"$scratch/install.log" 2>&1; then
    installed=1
    break
  fi
  installed=1  # half-installed counts: remove it at the end
  grep -qi lock "$scratch/install.log" || break
  sleep 5
done
grep -q "^Setting up quarnel" "$scratch/install.log" || { cat "$scratch/install.log" >&2; fatal "dpkg -i"; }
launcher=$(command -v quarnel)
[[ $launcher == /usr/bin/quarnel ]] || fail "quarnel on PATH is '$launcher', not /usr/bin/quarnel"
for file in /usr/lib/quarnel/quarnel /usr/share/quarnel/res/tiles.png \
  /usr/share/quarnel/maps/room0_0.bin /usr/share/applications/quarnel.desktop \
  /usr/share/icons/hicolor/32x32/apps/quarnel.png; do
  [[ -f $file ]] || fail "$file is not installed"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate /usr/share/applications/quarnel.desktop || fail "the desktop entry is not valid"
fi

# --- an X server ------------------------------------------------------------
# -noreset: the server must not reset when the last client leaves, or the
# second run's window is refused.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
  3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_until 30 test -s "$scratch/display" || { cat "$scratch/xvfb.log" >&2; fatal "Xvfb did not start"; }
display=":$(head -n 1 "$scratch/display")"

# --- the player -------------------------------------------------------------
home=$scratch/home
data=$home/data
play=$data/quarnel
mkdir -p "$play/maps" "$play/res"
# A room the player made earlier must survive, and a damaged picture must be
# replaced by the installed one.
printf 'players own room%772s' '' >"$play/maps/room1_-3.bin"
cp "$play/maps/room1_-3.bin" "$scratch/own-room.bin"
echo "not a picture" >"$play/res/tiles.png"

run=0
launch() {
  run=$((run + 1))
  (cd "$home" && exec env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$data" DISPLAY="$display" \
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 quarnel) >"$scratch/run$run.out" 2>"$scratch/run$run.err" &
  game_pid=$!
  wait_until 60 has_line "$scratch/run$run.out" "Loaded music" ||
    fatal "run $run: the game did not start"
  window=
  wait_until 30 find_window || fatal "run $run: no visible window named Quarnel"
  # No window manager: the keyboard goes where the focus is set.
  DISPLAY=$display xdotool mousemove --window "$window" 320 240 windowfocus --sync "$window"
  wait_until 30 window_lit || fatal "run $run: the window stayed black"
}
find_window() {
  window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Quarnel$' 2>/dev/null | head -n 1)
  [[ -n $window ]]
}
window_lit() {
  DISPLAY=$display import -silent -window "$window" "png:$scratch/shot.png" 2>/dev/null || return 1
  [[ $(convert "$scratch/shot.png" -format '%[fx:maxima]' info: 2>/dev/null) != 0 ]]
}
# The game reads keys once a frame: hold each press well over a frame.
tap() {
  DISPLAY=$display xdotool keydown "$1"
  sleep 0.15
  DISPLAY=$display xdotool keyup "$1"
  sleep 0.5
}
quit() {  # Escape leaves play for the menu, Escape in the menu quits.
  tap Escape
  tap Escape
  local status
  if wait_until 30 bash -c "! kill -0 $game_pid 2>/dev/null"; then
    wait "$game_pid"
    status=$?
  else
    status=timeout
  fi
  game_pid=
  [[ $status == 0 ]] || fail "run $run: the game ended with $status, not 0"
}

echo "== first run: new game, F6, quit"
launch
[[ -f $play/res/font.png ]] || fail "the pictures were not copied into $play/res"
cmp -s /usr/share/quarnel/res/tiles.png "$play/res/tiles.png" || fail "res/tiles.png was not refreshed"
[[ ! -e $play/objects.bin ]] || fail "objects.bin exists before any save"
tap Left  # the ring turns "new game" to the top
tap Return
wait_until 30 has_line "$scratch/run1.out" "Loaded map" || fatal "run 1: no game started"
tap F6
wait_until 20 size_is "$play/objects.bin" $((337 * 256)) || fail "F6 wrote no objects.bin of 337 x 256 bytes"
wait_until 20 size_is "$play/maps/room0_0.bin" 788 || fail "F6 wrote no maps/room0_0.bin"
quit
cmp -s "$play/maps/room1_-3.bin" "$scratch/own-room.bin" || fail "the player's own room was overwritten"
[[ -s $scratch/run1.err ]] && fail "run 1 wrote to stderr: $(head -c 500 "$scratch/run1.err")"
[[ ! -e /usr/share/quarnel/objects.bin && ! -e $home/objects.bin ]] ||
  fail "a save went outside the player's folder"

echo "== second run: start game continues the save"
cp "$play/objects.bin" "$scratch/saved.bin"
launch
tap Return  # "start game" is on top
wait_until 30 has_line "$scratch/run2.out" "Loaded map" || fatal "run 2: the game did not continue"
has_line "$scratch/run2.out" "Loaded objects" || fail "run 2 did not load the saved game"
quit
cmp -s "$play/objects.bin" "$scratch/saved.bin" || fail "the launcher or the game changed objects.bin without a save"
[[ -s $scratch/run2.err ]] && fail "run 2 wrote to stderr: $(head -c 500 "$scratch/run2.err")"

if [[ ${#failures[@]} -gt 0 ]]; then
  for log in "$scratch"/run*.out; do echo "--- $log"; cat "$log"; done >&2
  echo "package test: ${#failures[@]} checks failed"
  exit 1
fi
echo "package test: passed"
