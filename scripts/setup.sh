#!/usr/bin/env bash
# Installs the Debian packages a task needs, by group:
#
#   bash scripts/setup.sh [--check | --list] GROUP...
#
#   play      build and play the game (scripts/run.sh)
#   web       build the browser game and serve it (scripts/web.sh)
#   package   build the Debian package and check it (scripts/package_test.sh)
#   test      the tests, benchmarks, tools and fuzz targets, and the browser
#             tier's chromium (scripts/test.sh asks for test, package and web)
#
# Only what is missing is installed, so a machine that has everything never
# touches apt. Needs root, or sudo for the install step. --check installs
# nothing and succeeds only when every package of the groups is there;
# --list prints the groups' packages, one a line.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PLAY=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
  libgl1-mesa-dev libgl1-mesa-dri x11-utils
)
# The package check plays the installed game once under Xvfb.
X_TESTS=(xvfb xauth xdotool x11-apps imagemagick)
TEST=(
  "${PLAY[@]}" "${X_TESTS[@]}"
  libgtest-dev libbenchmark-dev zlib1g-dev
  clang libclang-rt-dev
  chromium
)
PACKAGE=(
  "${PLAY[@]}" "${X_TESTS[@]}"
  dpkg-dev lintian appstream desktop-file-utils man-db groff-base
)
WEB=(cmake emscripten nodejs)

action=install
case ${1:-} in
  --check) action=check; shift ;;
  --list) action=list; shift ;;
esac
if [[ $# -eq 0 ]]; then
  echo "usage: bash scripts/setup.sh [--check | --list] play|web|package|test..." >&2
  exit 2
fi
wanted=()
for group in "$@"; do
  case $group in
    play) wanted+=("${PLAY[@]}") ;;
    test) wanted+=("${TEST[@]}") ;;
    package) wanted+=("${PACKAGE[@]}") ;;
    web) wanted+=("${WEB[@]}") ;;
    *) echo "setup: no group '$group' (play, test, package, web)" >&2; exit 2 ;;
  esac
done

if [[ $action == list ]]; then
  printf '%s\n' "${wanted[@]}" | sort -u
  exit 0
fi

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi
[[ $action == install ]] || exit 1

echo "setup: installing ${missing[*]}"
if ! find_root_runner; then
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo to install them" >&2
  exit 1
fi
apt_install "${missing[@]}"
