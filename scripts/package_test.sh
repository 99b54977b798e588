#!/usr/bin/env bash
# Builds the Debian package from a build directory and checks it without
# installing it: lintian's verdict, its version against the changelog, the
# game's --version and the AppStream metadata, the desktop entry and the
# manual page (it renders, and lists the options --help lists); unpacks it
# with dpkg-deb -x into a scratch root, checks its declared dependencies and
# its files, and plays the unpacked game as a new
# player would: the launcher from PATH, HOME and XDG_DATA_HOME in a scratch
# folder, a private Xvfb, real key presses. Checks that the player's folder
# is made and filled, that a new game saves there with F6 (objects.bin and
# maps/room0_0.bin), that Escape twice quits with exit code 0, that a second
# run finds the saved game, and that nothing under the installation changed.
#
#   bash scripts/package_test.sh [BUILD_DIR]    default: build/ (built already)
#
# With CI=true or QUARNEL_PACKAGE_INSTALL=1 it then also installs the package
# with dpkg -i (root or password-less sudo), plays the installed game the same
# way and removes the package again; when a quarnel package is installed
# already, that round trip is skipped with one line saying so.
#
# Last it plays the winning demo with scripts/run.sh --timedemo from a
# scratch folder, a file named relative to where run.sh starts.
#
# Needs dpkg-deb, lintian, appstreamcli, desktop-file-validate, man, Xvfb,
# xdotool and ImageMagick (setup.sh).
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build=$(cd "${1:-$root/build}" 2>/dev/null && pwd) || { echo "package_test: no build directory ${1:-$root/build}" >&2; exit 1; }
[[ -x $build/quarnel ]] || { echo "package_test: $build/quarnel is not built" >&2; exit 1; }

save_bytes=$(new_game_save_bytes) || exit 1

round_trip=0
[[ ${CI:-} == true || ${QUARNEL_PACKAGE_INSTALL:-} == 1 ]] && round_trip=1

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-package.XXXXXX")
game_pid=
installed=0
failures=()
cleanup_extra() {
  stop_process "$game_pid"
  if [[ $installed -eq 1 ]]; then
    "${as_root[@]}" dpkg -r quarnel >"$scratch/remove.log" 2>&1 || cat "$scratch/remove.log" >&2
  fi
}
cleanup_on_exit

fail() { echo "package_test: FAILED: $*" >&2; failures+=("$*"); }
fatal() {
  fail "$*"
  for log in "$scratch"/run*.out "$scratch"/run*.err; do
    [[ -s $log ]] && { echo "--- $log"; cat "$log"; }
  done >&2
  exit 1
}
size_is() { [[ -f $1 && $(stat -c %s "$1") -eq $2 ]]; }
has_line() { grep -qx -- "$2" "$1" 2>/dev/null; }
# A fingerprint of every file under the given folders.
tree_sums() { find "$@" -type f -exec md5sum {} + 2>/dev/null | sort -k 2; }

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

# lintian's verdict: no error and no warning. Its informational and pedantic
# tags, and the ones packaging/debian/lintian-overrides overrides (each with
# its reason there), are shown, not failed on.
echo "== lintian"
lintian --display-info --pedantic --show-overrides "$deb" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian failed or reports errors"
grep -v "root privileges" "$scratch/lintian.log" | sed 's/^/   /'
grep -qE '^[EW]: ' "$scratch/lintian.log" && fail "lintian reports errors or warnings"

# One version everywhere: the project's (CMakeLists.txt) in the package, the
# game's --version, the changelog's newest entry and the metadata's release.
METAINFO=org.example.quarnel.metainfo.xml
version=$(dpkg-deb -f "$deb" Version)
upstream=${version%-*}
echo "== version $version"
changelog_version=$(sed -n '1s/^quarnel (\([^)]*\)).*/\1/p' "$root/packaging/debian/changelog")
[[ $changelog_version == "$version" ]] ||
  fail "packaging/debian/changelog's newest entry is '$changelog_version', the package $version"
[[ $("$build/quarnel" --version) == "quarnel $upstream" ]] ||
  fail "quarnel --version says '$("$build/quarnel" --version)', not 'quarnel $upstream'"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root/packaging/$METAINFO" | head -n 1)
[[ $release == "$upstream" ]] || fail "the metadata's newest release is '$release', not $upstream"

# The files a player gets, checked in the unpacked package: everything under
# usr/, the game and its launcher runnable, every picture, sound and room of
# the repository as it is there, the menu entry, the icon at every size, the
# metadata, the manual page and the documents.
ICON_SIZES=(16 32 48 64 128 256)
check_files() {  # check_files PREFIX
  local prefix=$1 file size
  for file in "$prefix/games/quarnel" "$prefix/lib/games/quarnel/quarnel"; do
    [[ -f $file && -x $file ]] || fail "$file is missing or not executable"
  done
  for file in "$root"/res/*.png "$root"/res/*.wav; do
    cmp -s "$file" "$prefix/share/games/quarnel/res/${file##*/}" || fail "res/${file##*/} is not packaged as it is"
  done
  for file in "$root"/maps/*.bin; do
    cmp -s "$file" "$prefix/share/games/quarnel/maps/${file##*/}" || fail "maps/${file##*/} is not packaged as it is"
  done
  for size in "${ICON_SIZES[@]}"; do
    file=$prefix/share/icons/hicolor/${size}x$size/apps/quarnel.png
    [[ $(identify -format '%wx%h' "$file" 2>/dev/null) == "${size}x$size" ]] ||
      fail "$file is missing or not $size x $size"
  done
  for file in "$prefix/share/applications/quarnel.desktop" "$prefix/share/metainfo/$METAINFO" \
    "$prefix/share/man/man6/quarnel.6.gz" "$prefix/share/doc/quarnel/README.md" \
    "$prefix/share/doc/quarnel/copyright" "$prefix/share/doc/quarnel/changelog.Debian.gz"; do
    [[ -f $file ]] || fail "$file is missing"
  done
}

echo "== dpkg-deb -x"
unpacked=$scratch/root
dpkg-deb -x "$deb" "$unpacked" || fatal "dpkg-deb -x"
[[ $(find "$unpacked" -mindepth 1 -maxdepth 1 -printf '%f\n') == usr ]] ||
  fail "the package puts files outside /usr: $(find "$unpacked" -mindepth 1 -maxdepth 1 -printf '%f ')"
check_files "$unpacked/usr"

echo "== appstreamcli, desktop-file-validate"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$METAINFO" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log" >&2; fail "the AppStream metadata is not valid"; }
desktop-file-validate "$unpacked/usr/share/applications/quarnel.desktop" || fail "the desktop entry is not valid"

# The manual page renders without a complaint and lists, in its OPTIONS, the
# options the game's --help lists (through the launcher, as a player asks).
echo "== manual page"
help_options() { sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort -u; }
# A tag line of the page's OPTIONS holds the option alone: "--scale N", "--help, -h".
man_options() { sed -n '/^OPTIONS/,/^[A-Z]/s/^       \(--[a-z-]*\)\( [A-Z]*\)\{0,1\}\(, -[a-z]\)\{0,1\}$/\1/p' | sort -u; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man6/quarnel.6.gz" \
  >"$scratch/man.txt" 2>"$scratch/man.err" || fail "man -l quarnel.6.gz failed"
[[ -s $scratch/man.err ]] && fail "the manual page renders with complaints: $(head -c 300 "$scratch/man.err")"
"$unpacked/usr/games/quarnel" --help >"$scratch/help.txt" 2>&1 || fail "quarnel --help failed"
help_options <"$scratch/help.txt" >"$scratch/help.options"
man_options <"$scratch/man.txt" >"$scratch/man.options"
[[ -s $scratch/help.options ]] || fail "quarnel --help lists no options"
cmp -s "$scratch/help.options" "$scratch/man.options" ||
  fail "the manual page's options differ from --help's: $(diff "$scratch/help.options" "$scratch/man.options" | grep '^[<>]' | tr '\n' ' ')"
[[ $("$unpacked/usr/games/quarnel" --version 2>&1) == "quarnel $upstream" ]] ||
  fail "the launcher's --version is not 'quarnel $upstream'"
# scripts/run.sh passes every one of them on and its --help names them.
bash "$root/scripts/run.sh" --help >"$scratch/run-help.txt"
for option in $(cat "$scratch/help.options"); do
  grep -q -- "$option\b" "$scratch/run-help.txt" || fail "scripts/run.sh --help does not name $option"
done

# --- an X server ------------------------------------------------------------
start_xvfb "$scratch" || fatal "Xvfb did not start"

# --- the player -------------------------------------------------------------
# Plays the game twice with a new HOME, the launcher found on PATH in
# BIN_DIR: a new game saved with F6, then "start game" continuing it.
run=0
launch() {  # launch BIN_DIR HOME DATA
  run=$((run + 1))
  (cd "$2" && exec env -i PATH="$1:$PATH" HOME="$2" XDG_DATA_HOME="$3" DISPLAY="$display" \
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

play_twice() {  # play_twice NAME BIN_DIR PREFIX
  local name=$1 bin_dir=$2 prefix=$3
  local data=$prefix/share/games/quarnel home=$scratch/home-$1
  local play=$home/data/quarnel launcher
  launcher=$(PATH="$bin_dir:$PATH"; command -v quarnel)
  [[ $launcher == "$bin_dir/quarnel" ]] || fail "quarnel on PATH is '$launcher', not $bin_dir/quarnel"
  tree_sums "$prefix/lib/games/quarnel" "$data" >"$scratch/$name-before.sums"
  mkdir -p "$play/maps" "$play/res"
  # A room the player made earlier must survive, and a damaged picture must be
  # replaced by the installed one.
  printf 'players own room%772s' '' >"$play/maps/room1_-3.bin"
  cp "$play/maps/room1_-3.bin" "$scratch/own-room.bin"
  echo "not a picture" >"$play/res/tiles.png"

  echo "== $name, first run: new game, F6, quit"
  launch "$bin_dir" "$home" "$home/data"
  [[ -f $play/res/font.png ]] || fail "the pictures were not copied into $play/res"
  cmp -s "$data/res/tiles.png" "$play/res/tiles.png" || fail "res/tiles.png was not refreshed"
  [[ ! -e $play/objects.bin ]] || fail "objects.bin exists before any save"
  tap Left  # the ring turns "new game" to the top
  tap Return
  wait_until 30 has_line "$scratch/run$run.out" "Loaded map" || fatal "run $run: no game started"
  tap F6
  wait_until 20 size_is "$play/objects.bin" "$save_bytes" || fail "F6 wrote no objects.bin of $save_bytes bytes (a new game's)"
  wait_until 20 size_is "$play/maps/room0_0.bin" 788 || fail "F6 wrote no maps/room0_0.bin"
  quit
  cmp -s "$play/maps/room1_-3.bin" "$scratch/own-room.bin" || fail "the player's own room was overwritten"
  [[ -s $scratch/run$run.err ]] && fail "run $run wrote to stderr: $(head -c 500 "$scratch/run$run.err")"
  [[ ! -e $data/objects.bin && ! -e $home/objects.bin ]] || fail "a save went outside the player's folder"

  echo "== $name, second run: start game continues the save"
  cp "$play/objects.bin" "$scratch/saved.bin"
  launch "$bin_dir" "$home" "$home/data"
  tap Return  # "start game" is on top
  wait_until 30 has_line "$scratch/run$run.out" "Loaded map" || fatal "run $run: the game did not continue"
  has_line "$scratch/run$run.out" "Loaded objects" || fail "run $run did not load the saved game"
  quit
  cmp -s "$play/objects.bin" "$scratch/saved.bin" || fail "the launcher or the game changed objects.bin without a save"
  [[ -s $scratch/run$run.err ]] && fail "run $run wrote to stderr: $(head -c 500 "$scratch/run$run.err")"

  tree_sums "$prefix/lib/games/quarnel" "$data" >"$scratch/$name-after.sums"
  cmp -s "$scratch/$name-before.sums" "$scratch/$name-after.sums" ||
    fail "playing changed files of the installation: $(diff "$scratch/$name-before.sums" "$scratch/$name-after.sums" | head -c 500)"
}

play_twice unpacked "$unpacked/usr/games" "$unpacked/usr"

# --- the install round trip (CI=true or QUARNEL_PACKAGE_INSTALL=1) --------------
install_round_trip() {
  if [[ $(dpkg-query -W -f='${Status}' quarnel 2>/dev/null) == *" installed" ]]; then
    echo "package_test: install round trip skipped: a quarnel package is installed already (dpkg -r quarnel to run it)"
    return 0
  fi
  find_root_runner --no-prompt || fatal "installing a package needs root or password-less sudo"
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
  check_files /usr
  play_twice installed /usr/games /usr

  echo "== dpkg -r"
  "${as_root[@]}" dpkg -r quarnel >"$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log" >&2; fatal "dpkg -r"; }
  installed=0
  [[ ! -e /usr/games/quarnel && ! -e /usr/lib/games/quarnel && ! -e /usr/share/games/quarnel ]] ||
    fail "dpkg -r left files of the game behind"
}
[[ $round_trip -eq 1 ]] && install_round_trip

# --- scripts/run.sh -----------------------------------------------------------
# The winning demo timed through run.sh, started in a scratch folder that
# holds it: the demo and the frame times are named relative to that folder,
# and the game plays in a fresh folder of its own.
echo "== run.sh --timedemo from a scratch folder"
mkdir -p "$scratch/here/tests"
cp "$root/tests/winning_run.demo" "$scratch/here/tests/"
(cd "$scratch/here" && DISPLAY=$display SDL_AUDIODRIVER=dummy QUARNEL_BUILD_DIR=$build \
  bash "$root/scripts/run.sh" --dir "$scratch/here/play" --timedemo tests/winning_run.demo \
  --frame-times times.csv) >"$scratch/timedemo.out" 2>&1 ||
  fail "run.sh --timedemo ended with $?: $(tail -n 5 "$scratch/timedemo.out")"
sed 's/^/   /' "$scratch/timedemo.out" | tail -n 2
[[ -s $scratch/here/times.csv ]] || fail "run.sh --timedemo wrote no times.csv where it was started"
[[ -f $scratch/here/play/res/font.png ]] || fail "run.sh --timedemo did not play in the folder --dir names"

if [[ ${#failures[@]} -gt 0 ]]; then
  for log in "$scratch"/run*.out; do echo "--- $log"; cat "$log"; done >&2
  echo "package test: ${#failures[@]} checks failed"
  exit 1
fi
echo "package test: passed"
