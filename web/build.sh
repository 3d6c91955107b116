#!/usr/bin/env bash
# Builds the tutorial's web page (HTML, JavaScript with the WebAssembly inside), installing the
# Debian packages the build needs first.
#   web/build.sh          build the page into build-web/site
#   web/build.sh serve    build, then serve it at http://localhost:8000/ (PORT=... for another)
# THERMO_WEB_BUILD_DIR names another build folder; the page is always in its site/ folder, ready
# to be copied to any web server or opened from the folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${THERMO_WEB_BUILD_DIR:-build-web}
packages=(cmake make g++ emscripten node-acorn hershey-fonts-data)

tools/ensure_packages.sh "${packages[@]}"

# Emscripten's JavaScript optimiser loads acorn from Debian's Node.js modules, which a node that
# is not Debian's does not look in by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DTHERMO_WERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
echo "The page is in $build_dir/site/"

case "${1:-}" in
  serve) exec node web/serve.cjs "$build_dir/site" "${PORT:-8000}" ;;
  "") ;;
  *) echo "usage: $0 [serve]" >&2; exit 2 ;;
esac
