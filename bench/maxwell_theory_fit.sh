# How closely the Maxwell run's averaged histograms follow the theory curve, from thermo-script's
# `data` CSVs: for each mass, RUNS runs (each from its own time of day, so its own random start)
# of 30 100 steps with the theory curve on; for each kind, the histogram averaged over the
# redraws from step FROM to step TO against the expected counts averaged over the same redraws,
# as total variation distance (half the sum over the 15 bars of the absolute difference, as
# fractions of 20 molecules), and the same from the run's start to step 3 000 while the gas
# settles. Prints the mean and the largest over the runs, the mean energy of each kind over the
# window and the molecules in no bar.
# Usage: bash bench/maxwell_theory_fit.sh PATH_TO_THERMO_SCRIPT [RUNS [FROM [TO]]]
#   bash bench/maxwell_theory_fit.sh build/thermo-script 10 10000 30000
set -eu
thermo_script=$1
runs=${2:-10}
from=${3:-10000}
to=${4:-30000}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for mass in 1 10 200; do
  for ((run = 0; run < runs; ++run)); do
    printf 'time %02d:%02d:%02d.%02d\nkey Enter\nkey T\nwait %d\ndata %s/run_%d_%d.csv\n' \
      $((10 + run % 12)) $((run * 7 % 60)) $((run * 13 % 60)) $((run * 37 % 100)) \
      $((to + 100)) "$scratch" "$mass" "$run" > "$scratch/script"
    # The script ends before the program: exit code 3.
    "$thermo_script" --open 5.4.2 --mass "$mass" "$scratch/script" 2> /dev/null || [ $? -eq 3 ]
  done
  for kind in light heavy; do
    for ((run = 0; run < runs; ++run)); do
      awk -F, -v kind="$kind" -v from="$from" -v to="$to" '
        function abs(x) { return x < 0 ? -x : x }
        function tvd(n, bins, expected,   k, sum) {
          sum = 0
          for (k = 1; k <= 15; ++k) sum += abs(bins[k] - expected[k])
          return n > 0 ? 0.5 * sum / n / 20 : 0
        }
        NR > 1 && $2 == kind {
          if ($1 >= from && $1 <= to) {
            ++n; energy += $5; outside += $22
            for (k = 1; k <= 15; ++k) { bins[k] += $(6 + k); expected[k] += $(23 + k) }
          }
          if ($1 <= 3000) {
            ++m
            for (k = 1; k <= 15; ++k) { early_bins[k] += $(6 + k); early_expected[k] += $(23 + k) }
          }
        }
        END {
          printf "%.4f %.4f %.0f %.2f\n", tvd(n, bins, expected),
                 tvd(m, early_bins, early_expected), energy / n, outside / n
        }' "$scratch/run_${mass}_${run}.csv"
    done | awk -v mass="$mass" -v kind="$kind" -v from="$from" -v to="$to" '
      { sum += $1; if ($1 > most) most = $1; early += $2; energy += $3; outside += $4; ++n }
      END {
        printf "mass %3d, %s molecules: distance over steps %d-%d %.3f (largest %.3f), over " \
               "steps 0-3000 %.3f; mean energy %.0f; %.2f in no bar\n",
               mass, kind, from, to, sum / n, most, early / n, energy / n, outside / n
      }'
  done
done
