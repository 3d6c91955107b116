# The window's speech and title, under a virtual X server, heard through a private
# speech-dispatcher whose generic output module writes each utterance into a file (no sound
# card):
# - thermo --speak: Down in the main menu says "2. GASES, activity, 2 of 6."; F5 reads the whole screen
#   (the title, then every line); F6 says the last announcement again; 2 opens GASES, and the
#   window's title becomes "Thermodynamics - GASES" (and "Thermodynamics" again back in the main
#   menu); Esc twice ends it with exit code 0 and nothing on standard error;
# - with the service stopped, thermo --speak still opens its window, takes keys as before and
#   ends with 0; it says once on standard error why there is no speech.
# Skipped (exit code 77, saying why) where speech-dispatcher, Xvfb or xdotool is missing or the
# private speech-dispatcher does not start.
# Usage: bash desktop_speech.sh THERMO_SCRIPT_BINARY SCRATCH_DIR (thermo sits next to it).
set -u

script_binary=$1
scratch=$2
thermo="$(dirname "$script_binary")/thermo"
mkdir -p "$scratch"
rm -rf "${scratch:?}"/*

fail() {
  echo "desktop_speech: $*" >&2
  exit 1
}
skip() {
  echo "desktop_speech: skipped: $*"
  exit 77
}

[ -x "$thermo" ] || fail "no thermo binary at $thermo"
for tool in xvfb-run xdotool; do
  command -v "$tool" > /dev/null || skip "$tool is missing (apt-get install xvfb xdotool)"
done
command -v speech-dispatcher > /dev/null ||
  skip "speech-dispatcher is missing (apt-get install speech-dispatcher)"
modules=$(dirname "$(command -v speech-dispatcher)")/../lib/speech-dispatcher-modules
for folder in /usr/lib/speech-dispatcher-modules /usr/lib/*/speech-dispatcher-modules "$modules"; do
  [ -x "$folder/sd_generic" ] && module_dir=$folder && break
done
[ -n "${module_dir:-}" ] || skip "speech-dispatcher's generic output module (sd_generic) is missing"

# --- The private speech-dispatcher ---------------------------------------------------------------
spoken="$scratch/spoken.txt"
mkdir -p "$scratch/conf/modules" "$scratch/log"
cat > "$scratch/conf/speechd.conf" << 'CONF'
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
LanguageDefaultModule "en" "generic"
DefaultLanguage "en"
AudioOutputMethod "libao"
CONF
# The output module plays nothing itself, but opens a sound output at its start: libao's, which
# falls back on its null output where there is no sound card. It writes one line a message: no
# splitting at punctuation, and the text as given.
cat > "$scratch/conf/modules/generic.conf" << CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> '$spoken'"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
GenericDelimiters "\\n"
GenericMaxChunkLength 100000
CONF
socket="$scratch/speechd.sock"
speech-dispatcher --run-single --config-dir "$scratch/conf" --module-dir "$module_dir" \
  --communication-method unix_socket --socket-path "$socket" --timeout 120 \
  --log-dir "$scratch/log" --pid-file "$scratch/speechd.pid" > "$scratch/speechd_out.txt" 2>&1 &
speechd_pid=$!
trap 'kill "$speechd_pid" 2> /dev/null' EXIT
for _ in $(seq 1 50); do
  [ -S "$socket" ] && break
  kill -0 "$speechd_pid" 2> /dev/null || break
  sleep 0.1
done
[ -S "$socket" ] ||
  skip "the private speech-dispatcher did not start: $(tail -3 "$scratch/speechd_out.txt")"
: > "$spoken"

cat > "$scratch/in_x.sh" << 'INX'
set -u
thermo=$1
scratch=$2
socket=$3
speechd_pid=$4
spoken="$scratch/spoken.txt"
fail() {
  echo "desktop_speech: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
  exit 1
}
start_thermo() {
  env -u LC_ALL LANG=C.UTF-8 SPEECHD_ADDRESS="unix_socket:$socket" "$thermo" --speak \
    > "$scratch/thermo_out.txt" 2> "$scratch/thermo_err.txt" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Thermodynamics$' | head -1)
  [ -n "$wid" ] || fail "no window appeared"
}
# Waits up to 10 s for a line said exactly so (count: how many such lines).
await_said() {
  local line=$1 count=${2:-1}
  for _ in $(seq 1 50); do
    [ "$(grep -cxF -- "$line" "$spoken")" -ge "$count" ] && return 0
    sleep 0.2
  done
  fail "never said \"$line\" ($count times); said: $(cat "$spoken")"
}
await_title() {
  local title=$1 name=
  for _ in $(seq 1 50); do
    name=$(xdotool getwindowname "$wid" 2> /dev/null)
    [ "$name" = "$title" ] && return 0
    sleep 0.2
  done
  fail "the window's title is \"$name\", not \"$title\""
}
expect_exit() {
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2> /dev/null && fail "thermo still runs 10 s after $1"
  wait "$pid"
  local code=$?
  pid=
  [ "$code" -eq 0 ] || fail "thermo exited with $code after $1, not 0"
}

start_thermo
await_title "Thermodynamics"
xdotool key --window "$wid" Down
await_said "2. GASES, activity, 2 of 6."
xdotool key --window "$wid" F5
screen="THERMODYNAMICS. Sound ON. For help press <F1>. 1. HEAT CAPACITY, FLOW, EXPANSION, activity."
screen+=" 2. GASES, activity, 2 of 6. 3. THERMODYNAMIC VARIABLES AND PROCESSES."
screen+=" 4. LAWS OF THERMODYNAMICS AND ENGINES. 5. STATISTICAL MECHANICS, activity. 6. Quit."
await_said "$screen"
xdotool key --window "$wid" F6
await_said "2. GASES, activity, 2 of 6." 2
xdotool key --window "$wid" 2
await_title "Thermodynamics - GASES"
grep -q '^GASES\.' "$spoken" || fail "entering GASES said no title; said: $(cat "$spoken")"
xdotool key --window "$wid" Escape
await_title "Thermodynamics"
xdotool key --window "$wid" Escape
expect_exit "Esc in the main menu"
[ ! -s "$scratch/thermo_err.txt" ] ||
  fail "with speech thermo wrote to standard error: $(cat "$scratch/thermo_err.txt")"

# --- The service stopped: no speech, the tutorial as before ---------------------------------------
kill "$speechd_pid"
for _ in $(seq 1 50); do
  kill -0 "$speechd_pid" 2> /dev/null || break
  sleep 0.1
done
rm -f "$socket"
: > "$spoken"
start_thermo
xdotool key --window "$wid" 2
await_title "Thermodynamics - GASES"
xdotool key --window "$wid" F5 Down F6 F7
xdotool key --window "$wid" Escape
await_title "Thermodynamics"
xdotool key --window "$wid" Escape
expect_exit "Esc in the main menu, without a speech service"
[ "$(wc -l < "$scratch/thermo_err.txt")" -eq 1 ] &&
  grep -q '^thermo: no speech: ' "$scratch/thermo_err.txt" ||
  fail "without a speech service standard error holds: $(cat "$scratch/thermo_err.txt")"
[ ! -s "$spoken" ] || fail "something was said without a service: $(cat "$spoken")"
exit 0
INX

timeout 180 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash "$scratch/in_x.sh" "$thermo" "$scratch" "$socket" "$speechd_pid"
