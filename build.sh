#!/usr/bin/env bash
# Builds thermo and runs it or its tests, installing the Debian packages the build needs first.
#   ./build.sh run    build, then start the tutorial in a window
#   ./build.sh test   build, then run every test (unit, end-to-end, desktop window under Xvfb)
#   ./build.sh        build only
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${THERMO_BUILD_DIR:-build}
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev
          hershey-fonts-data xvfb xauth xdotool imagemagick)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHERMO_WERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

case "${1:-}" in
  run) exec "$build_dir/thermo" ;;
  test) cd "$build_dir" && exec ctest --output-on-failure -j"$(nproc)" ;;
  "") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
