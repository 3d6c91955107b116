# Measures the CPU that thermo uses in its window (1280x960 under Xvfb, unless told otherwise
# below): idle in the main menu, or on the screen that the keys given after SECONDS lead to (typed into the window 0.6 s apart,
# as xdotool names them), from the process's own user + system time in /proc (all threads) over
# SECONDS. Prints the share of one core and the wake-ups a second: the voluntary and involuntary
# context switches of all the process's threads (/proc/PID/task/*/status), each one a time the
# process was taken off the CPU, so about one per wake-up.
# Usage: bash bench/idle_cpu.sh PATH_TO_THERMO [SECONDS [KEY...]]
#   bash bench/idle_cpu.sh build/thermo                   the idle main menu
#   bash bench/idle_cpu.sh build/thermo 10 2 4            a notice page
#   bash bench/idle_cpu.sh build/thermo 10 F1             the help box
#   bash bench/idle_cpu.sh build/thermo 10 5 4 2 Return   the Maxwell gas running (150 steps/s)
#   bash bench/idle_cpu.sh build/thermo 10 5 4 2 Return Left Return   the gas paused
# THERMO_BENCH_SCREEN sets the virtual screen (default 1280x1024; the window opens as large as
# fits it):
#   THERMO_BENCH_SCREEN=1366x768 bash bench/idle_cpu.sh build/thermo 10 F11 5 4 2 Return
#                                         the gas in full screen on a laptop's screen (filtered)
# Needs xvfb-run (xvfb), xdotool and bc.
set -eu
thermo=$1
seconds=${2:-10}
shift $(($# < 2 ? $# : 2))

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" << 'EOF_INNER'
set -eu
thermo=$1
seconds=$2
shift 2
"$thermo" > /dev/null 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Thermodynamics$' | head -1)
sleep 1
what="idle main menu"
if [ $# -gt 0 ]; then
  what="after the keys $*"
  xdotool windowfocus --sync "$wid"
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.6
  done
fi
sleep 2  # past start-up and the first frames of the screen
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() {
  cat /proc/"$pid"/task/*/status 2> /dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {n += $2} END {print n}'
}
before=$(ticks)
switches_before=$(switches)
start=$(date +%s.%N)
sleep "$seconds"
used=$(($(ticks) - before))
woken=$(($(switches) - switches_before))
elapsed=$(echo "$(date +%s.%N) - $start" | bc)
kill -TERM "$pid"
wait "$pid" || true
echo "$what: $used ticks of $(getconf CLK_TCK) a second in $elapsed s:" \
  "$(echo "scale=2; 100 * $used / $(getconf CLK_TCK) / $elapsed" | bc) % of one core," \
  "$(echo "scale=1; $woken / $elapsed" | bc) wake-ups/s"
EOF_INNER
xvfb-run -a -s "-screen 0 ${THERMO_BENCH_SCREEN:-1280x1024}x24" bash "$inner" "$thermo" "$seconds" "$@"
