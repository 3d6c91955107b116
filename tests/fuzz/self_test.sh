# The fuzz driver catches what it is there to catch, and its scripts replay what it fed:
# - a fault of each kind planted behind Ctrl+Q (a heap overflow, undefined behaviour, a leak, a
#   hang with no input poll, a stall of virtual time, an exit code, a hidden pointer, a tone left
#   sounding) is reported
#   as that kind of failure and its script shrunk to the one line that presses Ctrl+Q;
# - the script recorded for a run, given to thermo-script with a snapshot as its last line, ends
#   on exactly the screen the fuzz run ended on (with and without a mouse).
# Usage: bash self_test.sh THERMO_FUZZ THERMO_SCRIPT SCRATCH_DIR
set -u

fuzz=$1
script_binary=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "fuzz self-test: $*" >&2
  exit 1
}

# --- Planted faults ------------------------------------------------------------------------------
# Every fault's pass runs at once; then each report is checked. Seed 1 types Ctrl+Q once in
# its 800 lines (line 621), so each fault happens once.
run_plant() {
  local fault=$1
  shift
  local out="$scratch/plant-$fault"
  mkdir -p "$out"
  "$fuzz" --plant "$fault" --seed 1 --cases 1 --events 800 --jobs 2 --out "$out" "$@" \
    > "$out/log.txt" 2>&1
  echo $? > "$out/code.txt"
}

check_plant() {
  local fault=$1 kind=$2 pattern=$3
  local out="$scratch/plant-$fault"
  local code
  code=$(cat "$out/code.txt")
  [ "$code" -eq 1 ] || fail "$fault: thermo-fuzz exited with $code, not 1 (see $out/log.txt)"
  grep -q "FAILURE 1 ($kind)" "$out/log.txt" || fail "$fault: not reported as a $kind failure"
  grep -q -- "$pattern" "$out/log.txt" || fail "$fault: the report lacks '$pattern'"
  local saved
  saved=$(ls "$out"/thermo-fuzz-failure-*.script 2> /dev/null | head -1)
  [ -n "$saved" ] || fail "$fault: no script was saved"
  [ "$(grep -v '^#' "$saved" | tail -1)" = "key Ctrl+Q" ] ||
    fail "$fault: the saved script does not end with the key that plants the fault"
  echo "planted $fault: found as $kind, script of $(grep -vc '^#' "$saved") lines"
}

for fault in overflow undefined leak exit pointer tone stall; do
  run_plant "$fault" --minimize-seconds 30 &
done
run_plant hang --hang-seconds 2 --minimize-seconds 4 &
wait

check_plant overflow sanitizer "heap-buffer-overflow"
check_plant undefined sanitizer "signed integer overflow"
check_plant leak leak "leaked in 1 allocation"
check_plant exit "exit code" "exit code 5"
check_plant pointer check "pointer is hidden"
check_plant tone check "440 Hz still sounds"
check_plant stall hang "without an input poll"
check_plant hang hang "in PlantFault"

for fault in overflow undefined leak exit pointer tone stall; do
  lines=$(grep -vc '^#' "$scratch/plant-$fault"/thermo-fuzz-failure-*.script)
  [ "$lines" -eq 1 ] || fail "$fault: the script was shrunk to $lines lines, not 1"
done

# --- Recorded scripts replay exactly -------------------------------------------------------------
record="$scratch/record"
mkdir -p "$record"
"$fuzz" --seed 40 --cases 2 --events 1400 --no-mouse-every 2 --record "$record" \
  > "$record/log.txt" 2>&1 || fail "the recorded runs failed (see $record/log.txt)"
compared=0
for seed in 40 41; do
  [ -f "$record/seed-$seed.png" ] || continue
  options=()
  [ "$seed" -eq 41 ] && options=(--no-mouse)  # every second case runs without a mouse
  cp "$record/seed-$seed.script" "$record/replay-$seed.script"
  echo "snap $record/replay-$seed.png" >> "$record/replay-$seed.script"
  timeout 120 "$script_binary" "${options[@]}" "$record/replay-$seed.script" 2> /dev/null
  code=$?
  [ "$code" -eq 3 ] || fail "seed $seed: thermo-script ended with $code, not 3"
  cmp -s "$record/seed-$seed.png" "$record/replay-$seed.png" ||
    fail "seed $seed: thermo-script did not end on the screen the fuzz run ended on"
  compared=$((compared + 1))
done
[ "$compared" -eq 2 ] || fail "only $compared of the 2 recorded runs lasted to the end of their lines"
echo "recorded scripts: thermo-script ends on the same screen as the fuzz runs"
echo "fuzz self-test: passed"
