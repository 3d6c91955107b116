#!/usr/bin/env bash
# Builds thermo and runs it or its tests, installing the Debian packages the build needs first.
#   ./build.sh run    build, then start the tutorial in a window
#   ./build.sh test   build, then run every test (unit, end-to-end, desktop window under Xvfb)
#   ./build.sh package  build, then make the Debian package and the web page's archive in
#                     build/packages/
#   ./build.sh        build only
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${THERMO_BUILD_DIR:-build}
build_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev
                hershey-fonts-data libspeechd-dev)
# The tests also drive the real window under Xvfb (and openbox, a window manager that draws
# frames) and the web page in headless Chromium, and check the C++ files with clang-format.
test_packages=(xvfb xauth xdotool openbox imagemagick emscripten node-acorn chromium clang-format)
# The window's speech is heard through a private speech-dispatcher (with espeak-ng, its usual
# voice, installed beside it) whose generic output module writes what it says into a file.
test_packages+=(speech-dispatcher speech-dispatcher-espeak-ng)
# The coverage-guided fuzzer over the script language is built with clang's libFuzzer.
test_packages+=(clang libclang-rt-14-dev)
# The Debian package (dependencies computed by dpkg-shlibdeps), and its checks in the tests.
package_packages=(dpkg-dev file)
test_packages+=("${package_packages[@]}" desktop-file-utils appstream lintian man-db)

configure_options=()
case "${1:-}" in
  test) tools/ensure_packages.sh "${build_packages[@]}" "${test_packages[@]}" ;;
  package)
    tools/ensure_packages.sh "${build_packages[@]}" "${package_packages[@]}"
    web_site=$(realpath -m "${THERMO_WEB_BUILD_DIR:-build-web}")/site
    configure_options+=("-DTHERMO_WEB_SITE=$web_site")
    ;;
  *) tools/ensure_packages.sh "${build_packages[@]}" ;;
esac

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHERMO_WERROR=ON \
  "${configure_options[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

case "${1:-}" in
  run) exec "$build_dir/thermo" ;;
  test) cd "$build_dir" && exec ctest --output-on-failure -j"$(nproc)" ;;
  package)
    web/build.sh
    (cd "$build_dir" && cpack --config CPackConfig.cmake)
    cmake --build "$build_dir" --target web-archive
    rm -rf "$build_dir/packages/_CPack_Packages"
    echo "The packages are in $build_dir/packages/:"
    ls "$build_dir/packages"
    ;;
  "") ;;
  *) echo "usage: $0 [run|test|package]" >&2; exit 2 ;;
esac
