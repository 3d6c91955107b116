# Measures the CPU that thermo uses idle in its main menu: 10 s under Xvfb, from the process's
# own user + system time in /proc (all threads). Prints the share of one core.
# Usage: bash bench/idle_cpu.sh PATH_TO_THERMO [SECONDS]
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
timeout 20 xdotool search --sync --onlyvisible --name '^Thermodynamics$' > /dev/null
sleep 2  # past start-up and the first frames
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
used=$(($(ticks) - before))
elapsed=$(echo "$(date +%s.%N) - $start" | bc)
kill -TERM "$pid"
wait "$pid" || true
echo "idle main menu: $used ticks of $(getconf CLK_TCK) a second in $elapsed s:" \
  "$(echo "scale=2; 100 * $used / $(getconf CLK_TCK) / $elapsed" | bc) % of one core"
EOF_INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$inner" "$thermo" "$seconds"
