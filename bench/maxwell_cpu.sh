# Measures the CPU that thermo uses while the Maxwell gas runs in its window (1280x960 under
# Xvfb, paced at 150 steps a second): the experiment is opened with the keys 5, 4, 2 and Enter,
# then the process's own user + system time in /proc (all threads) is read over SECONDS.
# Prints the share of one core.
# Usage: bash bench/maxwell_cpu.sh PATH_TO_THERMO [SECONDS]
# Needs xvfb-run (xvfb) and xdotool.
set -eu
thermo=$1
seconds=${2:-10}

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" << 'EOF_INNER'
set -eu
thermo=$1
seconds=$2
"$thermo" > /dev/null 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Thermodynamics$' | head -1)
sleep 1
xdotool windowfocus --sync "$wid"
for key in 5 4 2 Return; do
  xdotool key "$key"
  sleep 0.6
done
sleep 2  # the run's first frames
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
used=$(($(ticks) - before))
elapsed=$(echo "$(date +%s.%N) - $start" | bc)
kill -TERM "$pid"
wait "$pid" || true
echo "Maxwell gas running: $used ticks of $(getconf CLK_TCK) a second in $elapsed s:" \
  "$(echo "scale=2; 100 * $used / $(getconf CLK_TCK) / $elapsed" | bc) % of one core"
EOF_INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$inner" "$thermo" "$seconds"
