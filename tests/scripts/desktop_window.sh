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
#   apart (in a UTF-8 locale, as every start here) reach the Maxwell introduction, and Esc typed four times as quickly climbs back out and
#   ends the program with exit code 0 (no key is lost to a closing wipe); nothing was written on
#   standard error (no audio library noise on a machine without sound);
# - the window's class is the desktop entry's StartupWMClass, so a desktop matches the two;
# - a quit request (as closing the window makes; SDL makes one of SIGTERM too) ends it with 0;
# - thermo --colours projector --reduced-motion opens in the projector colours;
# - on a 1366x768 screen with a window manager (openbox), the window opens as large as fits with
#   its frame (4:3, the picture filtered to it), full screen fills the screen's height with black
#   at the sides and F11 brings the window back at its size; a quick click (press and release
#   at once) on a menu line opens it, a double or triple click on a line opens it and nothing
#   more, and five clicks 250 ms apart on HEAVIER add 5 to the mass.
# Needs xvfb-run (xvfb), xdotool, openbox and ImageMagick's import, convert and compare.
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
for tool in xvfb-run xdotool openbox import convert compare; do
  command -v "$tool" > /dev/null ||
    fail "$tool is missing (apt-get install xvfb xdotool openbox imagemagick)"
done

# --- No display: the screen set-up's failure lines, exit code 1 ---------------------------------
# Without a runtime folder too, as in a bare terminal session: nothing but those two lines.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 30 "$thermo" \
  > "$scratch/no_display.txt" 2> "$scratch/no_display_err.txt"
code=$?
[ "$code" -eq 1 ] || fail "without a display thermo exited with $code, not 1"
printf 'ERROR.  I could not find a VGA screen.\nProgram aborted.\n' > "$scratch/no_display_expected.txt"
cmp -s "$scratch/no_display.txt" "$scratch/no_display_expected.txt" ||
  fail "without a display thermo printed: $(cat "$scratch/no_display.txt")"
[ ! -s "$scratch/no_display_err.txt" ] ||
  fail "without a display thermo also wrote to standard error: $(cat "$scratch/no_display_err.txt")"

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
printf 'key 2\nsnap %s\nkey Esc\nsnap %s\n' "$scratch/gases_expected.png" \
  "$scratch/menu_gases_left_expected.png" > "$scratch/gases.script"
timeout 60 "$script_binary" "$scratch/gases.script" 2> /dev/null
[ -f "$scratch/menu_gases_left_expected.png" ] || fail "thermo-script made no snapshots of GASES"
printf 'type 542\nclick 316 403\nclick 316 403\nclick 316 403\nclick 316 403\nclick 316 403\nsnap %s\n' \
  "$scratch/heavier_five_expected.png" > "$scratch/heavier.script"
timeout 60 "$script_binary" "$scratch/heavier.script" 2> /dev/null
[ -f "$scratch/heavier_five_expected.png" ] || fail "thermo-script made no snapshot of the mass 15"

# --- The real window -----------------------------------------------------------------------------
wm_class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../packaging/thermo.desktop.in")
[ -n "$wm_class" ] || fail "the desktop entry names no StartupWMClass"

cat > "$scratch/in_x.sh" << 'EOF'
set -u
thermo=$1
scratch=$2
wm_class=$3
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
# In a UTF-8 locale, as on a desktop: the keys typed below must arrive there too.
start_thermo() {
  env -u LC_ALL LANG=C.UTF-8 "$thermo" "$@" > "$scratch/thermo_out.txt" \
    2> "$scratch/thermo_err.txt" &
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
xdotool search --class "^$wm_class\$" | grep -qx "$wid" ||
  fail "the window's class is not $wm_class, the desktop entry's StartupWMClass"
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
  bash "$scratch/in_x.sh" "$thermo" "$scratch" "$wm_class"
code=$?
[ "$code" -eq 0 ] || fail "the window test failed (exit $code)"

# --- A laptop's screen, with a window manager ----------------------------------------------------
cat > "$scratch/in_x_wm.sh" << 'EOF'
set -u
thermo=$1
scratch=$2
fail() {
  echo "desktop_window: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2> /dev/null
  exit 1
}
openbox > "$scratch/openbox.txt" 2>&1 &
wm=$!
sleep 1
"$thermo" > "$scratch/thermo_wm_out.txt" 2> "$scratch/thermo_wm_err.txt" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Thermodynamics$' | head -1)
[ -n "$wid" ] || fail "no window appeared under the window manager"

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}
# The window is made its size once its frame is known: wait for its height to settle.
last=0
for _ in $(seq 1 25); do
  sleep 0.2
  geometry
  [ "$HEIGHT" -eq "$last" ] && [ "$HEIGHT" -gt 480 ] && break
  last=$HEIGHT
done
opened_w=$WIDTH
opened_h=$HEIGHT
# 4:3 within a pixel, as tall as the screen less the frame's top and bottom (a few dozen
# pixels), and not wider than the screen.
[ "$opened_h" -ge 700 ] && [ "$opened_h" -le 760 ] && [ "$opened_w" -le 1366 ] &&
  [ $((opened_w * 3 - opened_h * 4)) -ge -4 ] && [ $((opened_w * 3 - opened_h * 4)) -le 4 ] ||
  fail "on a 1366x768 screen the window opened at ${opened_w}x$opened_h"

# The picture filtered to the window's size, scaled back to 640x480 here: it matches the
# headless picture but for the blend at the edges of letters and lines.
max_soft_diff=6000
soft_diff() {  # name expected [crop]
  import -window "$wid" "$scratch/$1_window.png" 2> /dev/null || { echo unknown; return; }
  convert "$scratch/$1_window.png" ${3:+-crop "$3" +repage} -resize 640x480\! "$scratch/$1.png"
  compare -metric AE -fuzz 25% "$scratch/$1.png" "$scratch/$2" null: 2>&1 | cut -d' ' -f1
}
await_soft_picture() {  # name expected [crop]
  local diff=unknown
  for _ in $(seq 1 50); do
    diff=$(soft_diff "$@")
    [ "$diff" -le "$max_soft_diff" ] 2> /dev/null && return 0
    sleep 0.2
  done
  fail "$1: $diff pixels differ from the headless picture (see $scratch/$1.png)"
}
# Still the expected picture a second later (nothing opened late).
expect_soft_picture_stays() {
  sleep 1
  local diff
  diff=$(soft_diff "$@")
  [ "$diff" -le "$max_soft_diff" ] 2> /dev/null ||
    fail "$1: $diff pixels differ from the headless picture a second on (see $scratch/$1.png)"
}
await_soft_picture wm_menu "menu_expected.png"
echo "measured: the fitted window's picture differs from the headless one in $(soft_diff wm_menu menu_expected.png) pixels (fuzz 25 %)"

# The window point at the centre of picture pixel ($1, $2).
point() {
  geometry
  echo $(((2 * $1 + 1) * WIDTH / 1280)) $(((2 * $2 + 1) * HEIGHT / 960))
}
xdotool windowfocus --sync "$wid" || fail "cannot focus the window"
# A quick click on "2. GASES": press and release with nothing between them.
read -r x y <<< "$(point 320 269)"
xdotool mousemove --window "$wid" "$x" "$y" click 1
await_soft_picture wm_gases_click "gases_expected.png"
xdotool key Escape
await_soft_picture wm_menu_back "menu_gases_left_expected.png"
# A double click on it: GASES opens, and the second press does not open the line of the GASES
# menu that lies under the pointer.
xdotool mousemove --window "$wid" "$x" "$y" click --repeat 2 --delay 60 1
await_soft_picture wm_gases_double "gases_expected.png"
expect_soft_picture_stays wm_gases_double_later "gases_expected.png"
xdotool key Escape
await_soft_picture wm_menu_again "menu_gases_left_expected.png"
# A triple click likewise.
xdotool mousemove --window "$wid" "$x" "$y" click --repeat 3 --delay 60 1
await_soft_picture wm_gases_triple "gases_expected.png"
expect_soft_picture_stays wm_gases_triple_later "gases_expected.png"
xdotool key Escape
await_soft_picture wm_menu_after_triple "menu_gases_left_expected.png"

# Full screen: the screen's whole height, black at the sides; and back at the window's size.
xdotool key F11
for _ in $(seq 1 25); do
  sleep 0.2
  geometry
  [ "$WIDTH" -eq 1366 ] && [ "$HEIGHT" -eq 768 ] && break
done
[ "$WIDTH" -eq 1366 ] && [ "$HEIGHT" -eq 768 ] || fail "full screen is ${WIDTH}x$HEIGHT"
await_soft_picture wm_full_screen "menu_gases_left_expected.png" 1024x768+171+0
[ "$(convert "$scratch/wm_full_screen_window.png" -crop 171x768+0+0 +repage \
      -format "%[fx:maxima]" info:)" = 0 ] || fail "the border left of the picture is not black"
xdotool key F11
for _ in $(seq 1 25); do
  sleep 0.2
  geometry
  [ "$WIDTH" -eq "$opened_w" ] && [ "$HEIGHT" -eq "$opened_h" ] && break
done
[ "$WIDTH" -eq "$opened_w" ] && [ "$HEIGHT" -eq "$opened_h" ] ||
  fail "after full screen the window is ${WIDTH}x$HEIGHT, not ${opened_w}x$opened_h"
await_soft_picture wm_after_full_screen "menu_gases_left_expected.png"

# Five clicks on HEAVIER 250 ms apart, which SDL counts as one run of five: each counts, the mass
# goes from 10 to 15.
xdotool key --delay 80 5 4 2
await_soft_picture wm_intro "intro_expected.png"
read -r x y <<< "$(point 316 403)"
xdotool mousemove --window "$wid" "$x" "$y" click --repeat 5 --delay 250 1
# The mass line alone: measured here, 11 differs from 15 in about 70 of its pixels and the
# filtered 15 in about 10.
mass_line_diff() {
  soft_diff wm_heavier_five heavier_five_expected.png > /dev/null
  convert "$scratch/wm_heavier_five.png" -crop 420x30+190+335 +repage "$scratch/mass_line.png"
  convert "$scratch/heavier_five_expected.png" -crop 420x30+190+335 +repage \
    "$scratch/mass_line_expected.png"
  compare -metric AE -fuzz 25% "$scratch/mass_line.png" "$scratch/mass_line_expected.png" null: 2>&1 |
    cut -d' ' -f1
}
for _ in $(seq 1 25); do
  diff=$(mass_line_diff)
  [ "$diff" -le 30 ] 2> /dev/null && break
  sleep 0.2
done
echo "measured: the mass line after five clicks on HEAVIER differs in $diff pixels from mass 15"
[ "$diff" -le 30 ] 2> /dev/null ||
  fail "five clicks on HEAVIER did not make the mass 15 (see $scratch/wm_heavier_five.png)"

kill -TERM "$pid"
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "thermo exited with $code under the window manager"
kill "$wm" 2> /dev/null
echo "desktop window on 1366x768: opened at ${opened_w}x$opened_h, a quick click, a double and a triple click opened GASES once, full screen and back, five quick clicks on HEAVIER made five steps"
EOF

env -u WAYLAND_DISPLAY timeout 120 xvfb-run -a -s "-screen 0 1366x768x24" \
  bash "$scratch/in_x_wm.sh" "$thermo" "$scratch"
code=$?
[ "$code" -eq 0 ] || fail "the window test on 1366x768 failed (exit $code)"
echo "desktop_window: passed"
