#!/usr/bin/env bash
# Every C++ source and header of the project is laid out as .clang-format says: names each file
# clang-format would change and fails, so a misformatted file never lands unnoticed.
# Exits with 77 (skipped), saying why, where clang-format is missing.
# Usage: bash check_format.sh [REPOSITORY]
set -u
repo=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$repo" || exit 1
clang_format=$(command -v clang-format || command -v clang-format-14) || {
  echo "format check skipped: clang-format is not installed (apt-get install clang-format)"
  exit 77
}
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' 2> /dev/null ||
                     find src tests bench tools -name '*.cpp' -o -name '*.h')
[ "${#files[@]}" -gt 0 ] || { echo "format check: no C++ files found in $repo"; exit 1; }
bad=0
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  if ! "$clang_format" --dry-run -Werror --style=file "$file" > /dev/null 2>&1; then
    echo "not formatted: $file (clang-format -i $file)"
    bad=$((bad + 1))
  fi
done
if [ "$bad" -gt 0 ]; then
  echo "$bad of ${#files[@]} C++ files differ from .clang-format"
  exit 1
fi
echo "all ${#files[@]} C++ files follow .clang-format"
