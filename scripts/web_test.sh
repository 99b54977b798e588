#!/usr/bin/env bash
# The web tier: builds the browser build (scripts/web.sh --build), installs
# the harness's npm packages from tests/web/package-lock.json into
# tests/web/node_modules, draws the desktop's frames to compare with, and
# runs tests/web/run.mjs, which drives the page in Debian's chromium,
# headless. Exits non-zero when a test fails.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$root" || exit 1

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-web-test.XXXXXX")
cleanup_on_exit

bash scripts/web.sh --build >"$scratch/build.log" 2>&1 || {
  tail -n 40 "$scratch/build.log"
  echo "web_test: the browser build failed" >&2
  exit 1
}
install_web_harness "$scratch" || exit 1
# The desktop's frames to compare the browser's with, drawn by the gl tier's
# GlDesktopFrames from build/ (built here when it is missing) on a display of
# its own unless one is given.
cmake -S "$root" -B build >"$scratch/configure.log" 2>&1 &&
  cmake --build build --target quarnel_tests -j 2 >"$scratch/desktop.log" 2>&1 || {
  tail -n 40 "$scratch/configure.log" "$scratch/desktop.log"
  echo "web_test: the desktop build failed" >&2
  exit 1
}
if [[ -z ${DISPLAY:-} ]]; then
  start_xvfb "$scratch" || exit 1
  export DISPLAY=$display
fi
mkdir -p "$scratch/frames"
QUARNEL_DESKTOP_FRAMES_OUT=$scratch/frames SDL_AUDIODRIVER=dummy \
  build/quarnel_tests --gtest_filter='GlDesktopFrames.*' >"$scratch/frames.log" 2>&1 || {
  cat "$scratch/frames.log"
  echo "web_test: the desktop's frames could not be drawn" >&2
  exit 1
}
TMPDIR=$scratch node tests/web/run.mjs "$root/build-web/site" "$root" "$scratch/frames"
