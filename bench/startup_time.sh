# Measures thermo's start-up as a whole process under Xvfb: from exec to its window being mapped
# and to the first complete main menu on the screen (bench/startup_watch.cpp does the watching).
# Runs twice: as the machine is (here: no sound card), and with ALSA's default output made a
# null device (a sound device that opens at once), so both cases of the audio probe are seen.
# Usage: bash bench/startup_time.sh BUILD_DIR [RUNS [OTHER_BUILD_DIR...]]
#   with other build folders (another version, to compare), their thermo binaries are timed too,
#   one run of each in turn, round by round, by BUILD_DIR's watcher.
# Needs xvfb (Xvfb) and the startup_watch program built next to the benchmarks.
set -eu
build=$1
runs=${2:-15}
shift $(($# < 2 ? $# : 2))
watch=$build/bench/startup_watch
programs=("$build/thermo")
for other in "$@"; do programs+=("$other/thermo"); done
[ -x "$watch" ] || { echo "no $watch" >&2; exit 1; }
for thermo in "${programs[@]}"; do
  [ -x "$thermo" ] || { echo "no $thermo" >&2; exit 1; }
done

# In a UTF-8 locale, as a desktop session is: what the window's keyboard set-up reads depends on
# it.
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE

work=$(mktemp -d)
trap 'kill "$xvfb_pid" 2> /dev/null || true; rm -rf "$work"' EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -fbdir "$work" -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/Xvfb_screen0" ] && break
  sleep 0.05
done

echo "== as this machine is (audio devices: $(ls /dev/snd 2> /dev/null | wc -l) nodes in /dev/snd)"
DISPLAY=$display "$watch" "$work/Xvfb_screen0" "$runs" --each "${programs[@]}" | grep median

mkdir -p "$work/home"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$work/home/.asoundrc"
echo "== with ALSA's default output a null device"
HOME=$work/home SDL_AUDIODRIVER=alsa DISPLAY=$display "$watch" "$work/Xvfb_screen0" "$runs" \
  --each "${programs[@]}" | grep median
