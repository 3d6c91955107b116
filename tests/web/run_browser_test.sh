#!/usr/bin/env bash
# The browser test as ctest runs it: builds the page with emscripten into the scratch folder,
# installs playwright-core (tests/web/package-lock.json) there, and drives the machine's Chromium
# headless through browser_test.cjs. Exits with 77 (skipped), saying why, when emscripten,
# Debian's acorn for its optimiser, Chromium, Node.js or npm is missing, or Node.js is older
# than 20.
# Usage: bash run_browser_test.sh THERMO_SCRIPT_BINARY SCRATCH_DIR
set -u

thermo_script=$1
scratch=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
debian_node_modules=/usr/share/nodejs

skip() {
  echo "web.browser skipped: $*"
  exit 77
}

command -v emcmake > /dev/null && command -v em++ > /dev/null ||
  skip "emscripten is not installed (apt-get install emscripten node-acorn)"
NODE_PATH=$debian_node_modules node -e "require('acorn')" 2> /dev/null ||
  skip "emscripten's optimiser needs acorn (apt-get install node-acorn)"
chromium=$(command -v chromium || command -v chromium-browser) ||
  skip "chromium is not installed (apt-get install chromium)"
command -v npm > /dev/null || skip "npm is not installed"
# playwright-core (tests/web/package.json) stops at once on a Node.js older than 20.
node_major=$(node -p 'process.versions.node.split(".")[0]')
[ "$node_major" -ge 20 ] 2> /dev/null ||
  skip "playwright-core needs Node.js 20 or later, this is $(node --version)"

set -e
mkdir -p "$scratch/node"

echo "Building the page with emscripten"
NODE_PATH=$debian_node_modules emcmake cmake -S "$repo" -B "$scratch/build" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DTHERMO_WERROR=ON > "$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; exit 1; }
NODE_PATH=$debian_node_modules cmake --build "$scratch/build" -j"$(nproc)" > "$scratch/build.log" 2>&1 ||
  { tail -50 "$scratch/build.log"; exit 1; }

# playwright-core drives the given browser; it downloads none.
if ! cmp -s "$repo/tests/web/package-lock.json" "$scratch/node/package-lock.json" ||
   [ ! -d "$scratch/node/node_modules/playwright-core" ]; then
  cp "$repo/tests/web/package.json" "$repo/tests/web/package-lock.json" "$scratch/node/"
  (cd "$scratch/node" && npm ci --no-audit --no-fund --loglevel=error)
fi

CHROMIUM=$chromium NODE_PATH="$scratch/node/node_modules" \
  node "$repo/tests/web/browser_test.cjs" "$scratch/build/site" "$thermo_script" "$scratch/pictures"
