#!/usr/bin/env bash
# A short physics report of the Maxwell gas (4 random starts of 30000 steps at masses 1 and 200)
# must end with one summary line per mass showing a gas that neither heats nor cools, keeps the
# two kinds' mean energies about equal and keeps momentum exactly in every collision.
#   physics_report_check.sh REPORT_BINARY
set -euo pipefail
report=$1
output=$("$report" 4 30000 1 200)
summaries=$(tail -n 2 <<<"$output")
echo "$summaries"
status=0
for mass in 1 200; do
  line=$(grep -E "^summary mass=$mass runs=4 steps=30000 energy=[0-9.]+ ratio=[0-9.]+ ks=[0-9.]+ momentum=(exact|drift)$" <<<"$summaries") || {
    echo "FAIL: no summary line for mass $mass at the end of the report" >&2
    status=1
    continue
  }
  energy=$(sed -E 's/.* energy=([0-9.]+) .*/\1/' <<<"$line")
  ratio=$(sed -E 's/.* ratio=([0-9.]+) .*/\1/' <<<"$line")
  if ! awk -v e="$energy" 'BEGIN { exit !(e >= 0.97 && e <= 1.03) }'; then
    echo "FAIL: mass $mass: total energy at 30000 steps is $energy times the start" >&2
    status=1
  fi
  if ! awk -v r="$ratio" 'BEGIN { exit !(r >= 0.85 && r <= 1.15) }'; then
    echo "FAIL: mass $mass: heavy/light mean energy ratio $ratio" >&2
    status=1
  fi
  if ! grep -q "momentum=exact$" <<<"$line"; then
    echo "FAIL: mass $mass: a collision changed its pair's momentum" >&2
    status=1
  fi
done
exit $status
