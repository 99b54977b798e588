#!/usr/bin/env bash
# The game in a browser, built with Debian's emscripten into build-web/:
#   bash scripts/web.sh          install what is missing, build, and serve the
#                                page on 127.0.0.1 (it prints the address),
#                                port 8023 or QUARNEL_WEB_PORT
#   bash scripts/web.sh --zip    build, and write build-web/quarnel-web.zip:
#                                the page's files (build-web/site/), for any
#                                static host
#   bash scripts/web.sh --build  build only
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cd "$root"
mode=serve
case ${1:-} in
  --zip) mode=zip ;;
  --build) mode=build ;;
  "") ;;
  *) echo "usage: bash scripts/web.sh [--zip | --build]" >&2; exit 2 ;;
esac

# The page's files: what a static host serves (sw.js, the offline copy's
# worker, is written last: it names them all).
PAGE_FILES=(index.html page.css layout.js touch.js failures.js page.js quarnel.webmanifest
  quarnel-16.png quarnel-32.png quarnel-48.png quarnel-64.png quarnel-128.png quarnel-256.png
  quarnel.js quarnel.wasm quarnel.data)

bash scripts/setup.sh web || { echo "web: setup failed" >&2; exit 1; }

# Debian's emscripten finds its JavaScript tools (acorn, for optimised
# links) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
if [[ ! -f build-web/CMakeCache.txt ]]; then
  emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build-web -j 2
# The page alone, as a host would serve it.
rm -rf build-web/site
mkdir -p build-web/site
for file in "${PAGE_FILES[@]}"; do cp "build-web/$file" build-web/site/; done
# The offline copy is named by the version and a digest of the files, so a
# new build replaces it.
version=$(sed -n 's/^project(quarnel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
digest=$(cd build-web/site && cat "${PAGE_FILES[@]}" | sha256sum | cut -c1-12)
list=$(printf "'%s', " "${PAGE_FILES[@]}")
sed -e "s|@CACHE@|quarnel-$version-$digest|" -e "s|@FILES@|${list%, }|" build-web/sw.js >build-web/site/sw.js
PAGE_FILES+=(sw.js)

case $mode in
  build) ;;
  zip)
    rm -f build-web/quarnel-web.zip
    (cd build-web/site && python3 -m zipfile -c ../quarnel-web.zip "${PAGE_FILES[@]}")
    echo "web: build-web/quarnel-web.zip"
    ;;
  serve)
    echo "web: serving build-web/site/ (Ctrl-C stops it); open the address below"
    exec node web/serve.mjs build-web/site "${QUARNEL_WEB_PORT:-8023}"
    ;;
esac
