#!/usr/bin/env bash
# Builds thermo-script's libFuzzer target (script_fuzzer.cpp) with clang in a configure of its
# own in SCRATCH_DIR/build, then fuzzes for SECONDS with the seed scripts (seeds/) and the
# language's words (script.dict), keeping what it learns in SCRATCH_DIR/corpus. A finding (a
# crash, a sanitizer report, a broken rule, a slow input) is written to SCRATCH_DIR/findings/ and
# fails the run; replay one with `SCRATCH_DIR/build/tests/libfuzzer/thermo-script-libfuzzer FILE`.
# Exits with 77 (skipped), saying why, when clang or its fuzzer runtime is missing.
# Usage: bash run_libfuzzer.sh SECONDS SCRATCH_DIR [more libFuzzer options, as -jobs=8]
set -u

seconds=$1
scratch=$(realpath -m "$2")
shift 2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

skip() {
  echo "libfuzzer.script skipped: $*"
  exit 77
}

command -v clang++ > /dev/null ||
  skip "clang is not installed (apt-get install clang libclang-rt-14-dev)"
mkdir -p "$scratch"
echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
  > "$scratch/probe.cpp"
clang++ -fsanitize=fuzzer,address,undefined "$scratch/probe.cpp" -o "$scratch/probe" \
  > "$scratch/probe.log" 2>&1 ||
  skip "clang cannot build a fuzzer here (apt-get install libclang-rt-14-dev): $(head -1 "$scratch/probe.log")"

set -e
echo "Building the fuzzer with $(clang++ --version | head -1)"
CC=clang CXX=clang++ cmake -S "$repo" -B "$scratch/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTHERMO_LIBFUZZER=ON -DTHERMO_FUZZ=OFF -DTHERMO_WERROR=ON > "$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/build" --target thermo-script-libfuzzer -j"$(nproc)" \
  > "$scratch/build.log" 2>&1 || { tail -50 "$scratch/build.log"; exit 1; }

fuzzer=$scratch/build/tests/libfuzzer/thermo-script-libfuzzer
mkdir -p "$scratch/corpus" "$scratch/findings" "$scratch/files"
rm -rf "$scratch/files"/*
echo "Fuzzing for $seconds s"
# Standard output and error of the program (its messages for each script) are closed; libFuzzer
# and the sanitizers keep a copy of standard error for their own.
set +e
# With -jobs, libFuzzer writes each job's log (fuzz-N.log) into the current folder.
cd "$scratch"
THERMO_FUZZ_SCRATCH=$scratch/files "$fuzzer" -max_total_time="$seconds" -max_len=4096 \
  -timeout=30 -rss_limit_mb=4096 -close_fd_mask=3 -print_final_stats=1 \
  -dict="$here/script.dict" -artifact_prefix="$scratch/findings/" "$@" \
  "$scratch/corpus" "$here/seeds" > "$scratch/fuzz.log" 2>&1
status=$?
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::' "$scratch/fuzz.log"
if [ "$status" -ne 0 ]; then
  echo "The fuzzer found something (exit code $status); the input is in $scratch/findings/:"
  ls "$scratch/findings"
  tail -60 "$scratch/fuzz.log"
  exit 1
fi
