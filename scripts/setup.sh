#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Quarnel need.
# Only what is missing is installed, so a machine that has everything never
# touches apt. Needs root, or sudo for the install step.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
  libgl1-mesa-dev libgl1-mesa-dri
  libgtest-dev libbenchmark-dev zlib1g-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick
  clang libclang-rt-dev dpkg-dev
  lintian appstream desktop-file-utils man-db groff-base
  emscripten nodejs chromium
)

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if ! find_root_runner; then
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo to install them" >&2
  exit 1
fi
apt_install "${missing[@]}"
