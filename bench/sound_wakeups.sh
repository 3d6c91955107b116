# Measures what sound costs on the desktop: thermo in its window (under Xvfb) playing its click
# tone once a second (a Down key in the main menu, so the output never rests), through a
# PulseAudio server of its own with a null sink, the usual way to a laptop's sound card. Over
# SECONDS it reads, for thermo and for the sound server each, the user + system time in
# /proc/PID/stat (all threads) and the context switches of all threads (/proc/PID/task/*/status):
# the voluntary ones, each a thread going to sleep, so one per wake-up; the involuntary ones
# (a thread taken off the CPU for another process, which a busy machine adds) are shown apart.
# With `idle`, no key is sent: the main menu idle, its output closed since the quiet spell after
# the opening click.
# Usage: bash bench/sound_wakeups.sh PATH_TO_THERMO [SECONDS [idle]]
# Needs xvfb-run (xvfb), xdotool, bc and pulseaudio (apt-get install pulseaudio; only this
# bench needs it, not the build).
set -eu
thermo=$1
seconds=${2:-10}
mode=${3:-tones}

command -v pulseaudio > /dev/null || { echo "needs pulseaudio (apt-get install pulseaudio)"; exit 1; }
work=$(mktemp -d)
pulse_pid=
cleanup() {
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2> /dev/null || true
  [ -n "$pulse_pid" ] && wait "$pulse_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A server of this bench's own: no D-Bus, no session, one null sink, a socket in the scratch
# folder.
HOME=$work pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  -L module-null-sink -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" \
  > "$work/pulse.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 50); do
  [ -S "$work/native" ] && break
  sleep 0.1
done
[ -S "$work/native" ] || { cat "$work/pulse.log"; echo "the sound server did not start"; exit 1; }

inner="$work/inner.sh"
cat > "$inner" << 'EOF_INNER'
set -eu
thermo=$1
seconds=$2
mode=$3
pulse_pid=$4
"$thermo" > /dev/null 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Thermodynamics$' | head -1)
sleep 2  # past start-up and the opening click
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Every thread's switches, measured over the run (threads started or ended on the way are not
# counted).
count_switches() {
  for task in /proc/"$1"/task/*; do
    echo "$(basename "$task") $(awk '/^voluntary_ctxt_switches:/ {v = $2}
      /^nonvoluntary_ctxt_switches:/ {n = $2} END {print v + 0, n + 0}' "$task/status" 2> /dev/null)"
  done
}
switch_delta() {  # before-file after-file column
  join "$1" "$2" | awk -v c="$3" '{d += $(c + 3) - $(c + 1)} END {print d + 0}'
}
xdotool windowfocus --sync "$wid"
keys=0
if [ "$mode" != idle ]; then
  # One click before measuring opens the output; then one a second, each on the next line.
  xdotool key Down
  keys=1
  sleep 1
else
  sleep 3  # the output closes after 3 s of quiet
fi
work=$(dirname "$0")
before=$(ticks "$pid")
count_switches "$pid" | sort > "$work/thermo.before"
pulse_before=$(ticks "$pulse_pid")
count_switches "$pulse_pid" | sort > "$work/pulse.before"
start=$(date +%s.%N)
if [ "$mode" = idle ]; then
  sleep "$seconds"
else
  for _ in $(seq "$seconds"); do
    if [ $((keys % 8)) -lt 4 ]; then xdotool key Down; else xdotool key Up; fi
    keys=$((keys + 1))
    sleep 1
  done
fi
elapsed=$(echo "$(date +%s.%N) - $start" | bc)
used=$(($(ticks "$pid") - before))
count_switches "$pid" | sort > "$work/thermo.after"
pulse_used=$(($(ticks "$pulse_pid") - pulse_before))
count_switches "$pulse_pid" | sort > "$work/pulse.after"
woken=$(switch_delta "$work/thermo.before" "$work/thermo.after" 1)
preempted=$(switch_delta "$work/thermo.before" "$work/thermo.after" 2)
pulse_woken=$(switch_delta "$work/pulse.before" "$work/pulse.after" 1)
pulse_preempted=$(switch_delta "$work/pulse.before" "$work/pulse.after" 2)
hz=$(getconf CLK_TCK)
what="a click tone a second"
[ "$mode" = idle ] && what="idle main menu"
echo "$what, $elapsed s:"
rate() { echo "scale=1; $1 / $elapsed" | bc; }
echo "  thermo:       $(echo "scale=2; 100 * $used / $hz / $elapsed" | bc) % of one core," \
  "$(rate "$woken") wake-ups/s ($(rate "$preempted")/s more taken off the CPU)"
echo "  sound server: $(echo "scale=2; 100 * $pulse_used / $hz / $elapsed" | bc) % of one core," \
  "$(rate "$pulse_woken") wake-ups/s ($(rate "$pulse_preempted")/s more taken off the CPU)"
# thermo's threads, each with its share.
join "$work/thermo.before" "$work/thermo.after" | while read -r tid v1 _ v2 _; do
  echo "    thread $(cat "/proc/$pid/task/$tid/comm" 2> /dev/null || echo "$tid"):" \
    "$(rate $((v2 - v1))) wake-ups/s"
done
echo "  together:     $(echo "scale=2; 100 * ($used + $pulse_used) / $hz / $elapsed" | bc) % of one core"
kill -TERM "$pid"
wait "$pid" || true
EOF_INNER
PULSE_SERVER="unix:$work/native" SDL_AUDIODRIVER=pulseaudio \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$inner" "$thermo" "$seconds" "$mode" "$pulse_pid"
