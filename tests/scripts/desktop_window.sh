# The tutorial in a real desktop window, under a virtual X server:
# - with no display at all, thermo prints the two failure lines and exits with code 1;
# - under Xvfb the window opens at twice 640x480 (the largest whole multiple that fits a
#   1280x1024 screen) and shows the main menu exactly as the headless device draws it, scaled;
# - idle in the main menu it sleeps rather than spins (a lenient bound; the figure is measured
#   over 10 s for the README);
# - Down sent to the window moves the menu's focus; full screen and back (F11 twice) leaves the
#   whole picture in the window at its old size; F2 shows the projector colours and F2 again
#   the standard ones; Esc held down for two seconds in a topic
#   menu leaves that menu only (its auto-repeats do not reach the main menu); 5, 4, 2 typed 80 ms
#   apart reach the Maxwell introduction, and Esc typed four times as quickly climbs back out and
#   ends the program with exit code 0 (no key is lost to a closing wipe); nothing was written on
#   standard error (no audio library noise on a machine without sound);
# - a quit request (as closing the window makes; SDL makes one of SIGTERM too) ends it with 0;
# - thermo --colours projector --reduced-motion opens in the projector colours.
# Needs xvfb-run (xvfb), xdotool and ImageMagick's import, convert and compare.
# Usage: bash desktop_window.sh THERMO_SCRIPT_BINARY SCRATCH_DIR (thermo sits next to it).
set -u

script_binary=$1
scratch=$2
thermo="$(dirname "$script_binary")/thermo"
mkdir -p "$scratch"
rm -f "$scratch"/*.png "$scratch"/*.txt

fail() {
  echo "desktop_window: $*" >&2
  exit 1
}

[ -x "$thermo" ] || fail "no thermo binary at $thermo"
for tool in xvfb-run xdotool import convert compare; do
  command -v "$tool" > /dev/null || fail "$tool is missing (apt-get install xvfb xdotool imagemagick)"
done

# --- No display: the screen set-up's failure lines, exit code 1 ---------------------------------
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$thermo" \
  > "$scratch/no_display.txt" 2> "$scratch/no_display_err.txt"
code=$?
[ "$code" -eq 1 ] || fail "without a display thermo exited with $code, not 1"
printf 'ERROR.  I could not find a VGA screen.\nProgram aborted.\n' > "$scratch/no_display_expected.txt"
cmp -s "$scratch/no_display.txt" "$scratch/no_display_expected.txt" ||
  fail "without a display thermo printed: $(cat "$scratch/no_display.txt")"

# --- The expected pictures, from the headless device ---------------------------------------------
printf 'snap %s\nkey Down\nsnap %s\nkey 5\nkey Esc\nsnap %s\ntype 542\nsnap %s\n' \
  "$scratch/menu_expected.png" "$scratch/menu_down_expected.png" \
  "$scratch/menu_left_expected.png" "$scratch/intro_expected.png" > "$scratch/menu.script"
timeout 60 "$script_binary" "$scratch/menu.script" 2> /dev/null
[ -f "$scratch/intro_expected.png" ] || fail "thermo-script made no snapshots"
printf 'snap %s\nkey Down\nsnap %s\n' "$scratch/menu_projector_expected.png" \
  "$scratch/menu_down_projector_expected.png" > "$scratch/projector.script"
timeout 60 "$script_binary" --colours projector "$scratch/projector.script" 2> /dev/null
[ -f "$scratch/menu_down_projector_expected.png" ] || fail "thermo-script made no projector snapshots"

# --- The real window -----------------------------------------------------------------------------
cat > "$scratch/in_x.sh" << 'EOF'
set -u
thermo=$1
scratch=$2
fail() {
  echo "desktop_window: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
  exit 1
}

# Picture differences allowed: the pointer the device draws over the picture (10x16 pixels).
max_diff=200

# The window scaled down to picture pixels; exact for a whole-multiple window.
grab() {
  import -window "$wid" "$scratch/$1_window.png" 2> /dev/null &&
    convert "$scratch/$1_window.png" -sample 640x480\! "$scratch/$1.png"
}
differing_pixels() {
  compare -metric AE "$scratch/$1.png" "$scratch/$2" null: 2>&1 | cut -d' ' -f1
}
# Grabs until the window shows the expected picture (the first present may take a moment).
await_picture() {
  local name=$1 expected=$2 diff=unknown
  for _ in $(seq 1 50); do
    if grab "$name"; then
      diff=$(differing_pixels "$name" "$expected")
      [ "$diff" -le "$max_diff" ] 2> /dev/null && return 0
    fi
    sleep 0.2
  done
  fail "$name: $diff pixels differ from the headless picture (see $scratch/$name.png)"
}
pixel() {
  convert "$scratch/$1.png" -format "%[pixel:p{$2}]" info:
}
start_thermo() {
  "$thermo" "$@" > "$scratch/thermo_out.txt" 2> "$scratch/thermo_err.txt" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Thermodynamics$' | head -1)
  [ -n "$wid" ] || fail "no window appeared"
}
cpu_ticks() {
  awk '{print $14 + $15}' "/proc/$pid/stat"
}
# Waits up to 10 s for thermo to end and checks its exit code.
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
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 960 ] ||
  fail "window is ${WIDTH}x$HEIGHT, not 1280x960 on a 1280x1024 screen"

await_picture menu "menu_expected.png"
# The title band's half-tone: light cyan and pale blue-grey in a checkerboard.
[ "$(pixel menu 20,20)" = "srgb(85,255,255)" ] || fail "title band at 20,20 is $(pixel menu 20,20)"
[ "$(pixel menu 21,20)" = "srgb(170,170,255)" ] || fail "title band at 21,20 is $(pixel menu 21,20)"

# The menu redraws its marks on every poll; a device that spun instead of sleeping would take a
# whole core here.
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep 3
used=$(($(cpu_ticks) - before))
[ "$used" -le $((3 * ticks_per_second / 10)) ] ||
  fail "idle main menu used $used ticks of CPU in 3 s (more than 10 %)"

xdotool windowfocus --sync "$wid" || fail "cannot focus the window"
xdotool key Down
await_picture menu_down "menu_down_expected.png"
# Full screen and back: the window shows the whole picture at its old size again, also where no
# window manager carries the change out (as here).
xdotool key F11
sleep 0.5
xdotool key F11
await_picture menu_after_full_screen "menu_down_expected.png"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 960 ] ||
  fail "after full screen and back the window is ${WIDTH}x$HEIGHT, not 1280x960"
# The projector colours and back: the window's own key, never the program's.
xdotool key F2
await_picture menu_down_projector "menu_down_projector_expected.png"
xdotool key F2
await_picture menu_down_standard "menu_down_expected.png"
xdotool key 5
sleep 0.5
xdotool keydown Escape
sleep 2
xdotool keyup Escape
sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "Esc held in a topic menu ended the program"
await_picture menu_left "menu_left_expected.png"
# A path typed at a person's pace, every key arriving while a menu closes.
xdotool type --delay 80 542
await_picture intro "intro_expected.png"
xdotool key --delay 80 Escape Escape Escape Escape
expect_exit "Esc typed four times"
# Nothing on standard error, sound card or not.
[ -s "$scratch/thermo_err.txt" ] && fail "thermo wrote on standard error: $(head -3 "$scratch/thermo_err.txt")"

start_thermo
await_picture menu_again "menu_expected.png"
kill -TERM "$pid"
expect_exit "a quit request"

start_thermo --colours projector --reduced-motion
await_picture menu_projector "menu_projector_expected.png"
kill -TERM "$pid"
expect_exit "a quit request in the projector colours"
echo "desktop window: menu shown, idle CPU $used ticks in 3 s, focus moved, F2 switched the colours, held Esc left one menu, typed-ahead keys kept, Esc and quit ended with 0, projector colours from the start"
EOF

env -u WAYLAND_DISPLAY timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash "$scratch/in_x.sh" "$thermo" "$scratch"
code=$?
[ "$code" -eq 0 ] || fail "the window test failed (exit $code)"
echo "desktop_window: passed"
