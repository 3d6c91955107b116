# What the averaged histograms and the theory curve cost the running gas: BM_RunningTurns with
# both on against both off, without and with the screen's words recorded, in ROUNDS rounds; each
# round runs the pairs back to back (5 repetitions each, pinned to one core), so that a round's
# ratio is taken while the machine is as busy for both. Prints each round's medians and the median
# of the rounds' ratios.
# Usage: bash bench/maxwell_overlay_cost.sh PATH_TO_MAXWELL_BENCH [ROUNDS [CPU]]
set -eu
bench=$1
rounds=${2:-15}
cpu=${3:-2}
median_of() {  # ARGS -> the median time in µs of BM_RunningTurns/ARGS
  taskset -c "$cpu" "$bench" --benchmark_filter="BM_RunningTurns/$1\$" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2> /dev/null | awk '/_median/ {print $2}'
}
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for round in $(seq "$rounds"); do
  line="round $round:"
  for words in 0 1; do
    off=$(median_of "0/$words")
    on=$(median_of "3/$words")
    line="$line words $words: $off -> $on us"
    echo "$words $(echo "scale=4; $on / $off" | bc)" >> "$results"
  done
  echo "$line"
done
for words in 0 1; do
  what="without the words"
  [ "$words" = 1 ] && what="with the words"
  awk -v w="$words" '$1 == w {print $2}' "$results" | sort -n |
    awk -v what="$what" '{r[NR] = $1} END {m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2;
      printf "%s: median %+.1f %% (rounds from %+.1f to %+.1f %%)\n", what, 100 * (m - 1),
      100 * (r[1] - 1), 100 * (r[NR] - 1)}'
done
