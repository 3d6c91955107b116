#!/usr/bin/env bash
# Builds thermo and runs it or its tests, installing the Debian packages the build needs first.
#   ./build.sh run    build, then start the tutorial in a window
#   ./build.sh test   build, then run every test (unit, end-to-end, desktop window under Xvfb)
#   ./build.sh        build only
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${THERMO_BUILD_DIR:-build}
build_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev
                hershey-fonts-data)
# The tests also drive the real window under Xvfb and the web page in headless Chromium.
test_packages=(xvfb xauth xdotool imagemagick emscripten node-acorn chromium)

if [ "${1:-}" = test ]; then
  tools/ensure_packages.sh "${build_packages[@]}" "${test_packages[@]}"
else
  tools/ensure_packages.sh "${build_packages[@]}"
fi

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHERMO_WERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

case "${1:-}" in
  run) exec "$build_dir/thermo" ;;
  test) cd "$build_dir" && exec ctest --output-on-failure -j"$(nproc)" ;;
  "") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
