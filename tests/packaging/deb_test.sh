# The Debian package as a user gets it: made by CPack from the build, unpacked into a scratch root
# with dpkg-deb -x, and checked there:
# - the control fields (name, version, this machine's architecture, dependencies on the
#   libraries the binaries link, as dpkg-shlibdeps computes them) and lintian finds no error and
#   no warning;
# - every file in its place, and the installed documents' links to one another lead to installed
#   files; both programs answer --version with the build's version and the licence, and thermo
#   does so (and refuses an unknown option) without opening a window;
# - the installed thermo-script draws exactly the pictures the build's does;
# - the desktop entry and the AppStream metadata pass their validators and point at the installed
#   program and icons; the icons have their sizes; the man pages format without a warning;
# - the licence: the copyright file gives the project's own files the MIT licence with the text of
#   LICENSE, the metadata and the man pages name it; NOTICE and the copyright file carry the
#   Hershey glyph data's acknowledgements.
# Exits with 77 (skipped), saying why, when one of the packaging tools is missing.
# Usage: bash deb_test.sh BUILD_DIR SOURCE_DIR VERSION THERMO_SCRIPT_BINARY SCRATCH_DIR
set -u

build=$1
source=$2
version=$3
build_script=$4
scratch=$5

for tool in cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli lintian man; do
  command -v "$tool" > /dev/null ||
    { echo "packaging.deb skipped: $tool is missing (./build.sh test installs it)"; exit 77; }
done

source "$(dirname "$0")/checks.sh" packaging.deb "$scratch"

arch=$(dpkg --print-architecture)
deb="$scratch/packages/thermo_${version}_${arch}.deb"
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/packages" > "$scratch/cpack.log" 2>&1 ||
   [ ! -f "$deb" ]; then
  cat "$scratch/cpack.log"
  echo "packaging.deb: CPack made no $deb" >&2
  exit 1
fi

# --- Control fields and lintian ------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = thermo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)', not $arch"
depends=$(field Depends)
for library in libc6 libstdc++6 libsdl2 libpng; do
  grep -q "\(^\|, \)$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done
lintian --fail-on error,warning --display-info "$deb" > "$scratch/lintian.txt" 2>&1 ||
  fail "lintian reports errors or warnings: $(grep '^[EW]:' "$scratch/lintian.txt")"
count() { grep -c "^$1:" "$scratch/lintian.txt"; }
echo "lintian: $(count E) errors, $(count W) warnings, $(count I) infos"
grep '^[EWI]:' "$scratch/lintian.txt"

# --- The files in their places -------------------------------------------------------------------
root="$scratch/root"
dpkg-deb -x "$deb" "$root" || { echo "packaging.deb: dpkg-deb -x failed" >&2; exit 1; }
for program in thermo thermo-script; do
  [ -x "$root/usr/bin/$program" ] || fail "no executable usr/bin/$program"
  [ -s "$root/usr/share/man/man1/$program.1.gz" ] || fail "no man page $program.1.gz"
done
for doc in NOTICE README.md docs/deliberate-changes.md copyright changelog.gz; do
  [ -s "$root/usr/share/doc/thermo/$doc" ] || fail "no usr/share/doc/thermo/$doc"
done
# The installed documents' links to one another (not to web addresses) lead to installed files.
while IFS= read -r link; do
  doc=${link%%:*}
  target=${link#*:\](}
  target=${target%)}
  target=${target%%#*}
  [ -z "$target" ] || [ -e "$(dirname "$doc")/$target" ] ||
    fail "${doc#"$root"/} links to $target, which is not installed"
done < <(grep -oH '](\([^):]*\))' "$root"/usr/share/doc/thermo/*.md \
           "$root"/usr/share/doc/thermo/*/*.md)
desktops=("$root"/usr/share/applications/*.desktop)
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#desktops[@]} -eq 1 ] && [ -f "${desktops[0]}" ] || fail "not one desktop entry: ${desktops[*]}"
[ ${#metainfos[@]} -eq 1 ] && [ -f "${metainfos[0]}" ] ||
  fail "not one metadata file: ${metainfos[*]}"
((failures == 0)) || exit 1
desktop=${desktops[0]}
metainfo=${metainfos[0]}

# --- Versions, and no window for them -------------------------------------------------------------
for program in thermo thermo-script; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 \
        "$root/usr/bin/$program" --version 2> "$scratch/version_err.txt")
  code=$?
  [ "$code" -eq 0 ] && [ "$out" = "$program $version"$'\n'"Licence: MIT" ] &&
    [ ! -s "$scratch/version_err.txt" ] ||
    fail "$program --version exited with $code and printed '$out' $(cat "$scratch/version_err.txt")"
done

# The window program takes no other options: a clear refusal naming the option, still without a
# window; and an unknown colour set is named in the refusal.
usage="usage: thermo [--colours projector|standard] [--reduced-motion] [--speak] [--open PATH]"
usage+=" [--mass M] | --version | --help"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$root/usr/bin/thermo" --window \
  > "$scratch/option_out.txt" 2> "$scratch/option_err.txt"
code=$?
[ "$code" -eq 2 ] && [ ! -s "$scratch/option_out.txt" ] &&
  grep -q "^thermo: unknown option '--window'$" "$scratch/option_err.txt" &&
  grep -qxF "$usage" "$scratch/option_err.txt" ||
  fail "thermo --window exited with $code:" \
    "$(cat "$scratch/option_out.txt" "$scratch/option_err.txt")"
# A link to no screen is refused the same way, naming the menu and its lines.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$root/usr/bin/thermo" \
  --open 5.4.3 > "$scratch/option_out.txt" 2> "$scratch/option_err.txt"
code=$?
[ "$code" -eq 2 ] && grep -q "^thermo: cannot open '5.4.3': menu MAXWELL'S SPEED DISTRIBUTION" \
  "$scratch/option_err.txt" ||
  fail "thermo --open 5.4.3 exited with $code:" "$(cat "$scratch/option_err.txt")"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$root/usr/bin/thermo" \
  --reduced-motion --colours grey > "$scratch/option_out.txt" 2> "$scratch/option_err.txt"
code=$?
[ "$code" -eq 2 ] && grep -q "^thermo: unknown colour set 'grey'" "$scratch/option_err.txt" ||
  fail "thermo --colours grey exited with $code:" "$(cat "$scratch/option_err.txt")"

# --- The installed thermo-script draws what the build's does --------------------------------------
# The main menu, a notice page with the stroked fonts, and the Maxwell gas after a second of
# (virtual, hence repeatable) time; the script ends by leaving the program.
cat > "$scratch/pictures.script" << 'SCRIPT'
snap menu.png
type 24
snap notice.png
key Esc
key Esc
type 542
key Enter
wait 150
snap gas.png
key Esc
key Esc
key Esc
key Esc
key Esc
SCRIPT
for side in build installed; do
  binary=$build_script
  [ "$side" = installed ] && binary="$root/usr/bin/thermo-script"
  mkdir -p "$scratch/$side"
  (cd "$scratch/$side" && timeout 60 "$binary" ../pictures.script > out.txt 2>&1)
  code=$?
  [ "$code" -eq 0 ] ||
    fail "the $side thermo-script exited with $code: $(cat "$scratch/$side/out.txt")"
done
for picture in menu notice gas; do
  if [ ! -s "$scratch/build/$picture.png" ]; then
    fail "the build's run wrote no $picture.png"
    continue
  fi
  cmp -s "$scratch/build/$picture.png" "$scratch/installed/$picture.png" ||
    fail "the installed thermo-script drew $picture.png differently"
done

# --- Desktop entry, metadata, icons, man pages ----------------------------------------------------
# Both validators print hints and notes too: a clean file gives no remark at all.
desktop-file-validate "$desktop" > "$scratch/desktop.txt" 2>&1 && [ ! -s "$scratch/desktop.txt" ] ||
  fail "desktop-file-validate: $(cat "$scratch/desktop.txt")"
appstreamcli validate --no-net --pedantic "$metainfo" > "$scratch/metainfo.txt" 2>&1 &&
  ! grep -q '^[EWI]:' "$scratch/metainfo.txt" ||
  fail "appstreamcli validate: $(cat "$scratch/metainfo.txt")"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = Thermodynamics ] || fail "the desktop entry's Name is '$(entry Name)'"
[ -x "$root/usr/bin/$(entry Exec)" ] || fail "the desktop entry runs '$(entry Exec)', not installed"
id=$(basename "$desktop" .desktop)
[ "$(basename "$metainfo" .metainfo.xml)" = "$id" ] ||
  fail "the metadata and the desktop entry differ in name"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"
icon=$(entry Icon)
for png in "$root"/usr/share/icons/hicolor/*/apps/"$icon".png; do
  [ -f "$png" ] || continue
  folder=$(basename "$(dirname "$(dirname "$png")")")
  # The PNG's width and height, from its header.
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8}')
  [ "$size" = "$folder" ] || fail "icon $folder/$icon.png is $size"
done
for size in 16 32 48 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
    fail "no ${size}x${size} icon named $icon"
done
svg="$root/usr/share/icons/hicolor/scalable/apps/$icon.svg"
grep -q '^<svg xmlns="http://www.w3.org/2000/svg" .*viewBox="0 0 480 480"' "$svg" &&
  [ "$(tail -n 1 "$svg")" = "</svg>" ] || fail "no scalable icon $icon.svg"
for program in thermo thermo-script; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 \
    "$root/usr/share/man/man1/$program.1.gz" > "$scratch/$program.man.txt" 2> "$scratch/man_err.txt"
  [ ! -s "$scratch/man_err.txt" ] ||
    fail "$program(1) formats with warnings: $(cat "$scratch/man_err.txt")"
  grep -q "thermo $version" "$scratch/$program.man.txt" ||
    fail "$program(1) does not name version $version"
  grep -q "MIT licence" "$scratch/$program.man.txt" || fail "$program(1) does not name the licence"
done

# --- The licence, and the acknowledgements of the Hershey glyph data ------------------------------
# The copyright file's paragraph for all files: its licence's name, then its text with the
# paragraph's one-space indent and " ." blank lines undone, which is LICENSE from "Permission" on.
copyright="$root/usr/share/doc/thermo/copyright"
awk 'BEGIN { RS = "" } /^Files: \*\n/' "$copyright" > "$scratch/copyright_all.txt"
sed -n 's/^License: //p' "$scratch/copyright_all.txt" > "$scratch/copyright_licence.txt"
[ "$(cat "$scratch/copyright_licence.txt")" = MIT ] ||
  fail "the copyright file licenses Files: * as '$(cat "$scratch/copyright_licence.txt")'"
sed -n '/^License: /,$ { /^License: /d; s/^ \.$//; s/^ //; p }' "$scratch/copyright_all.txt" |
  diff - <(sed -n '/^Permission/,$p' "$source/LICENSE") > "$scratch/copyright.diff" ||
  fail "the copyright file's MIT text differs from LICENSE: $(cat "$scratch/copyright.diff")"
grep -q '^Copyright (c) 2026 the thermo developers$' "$source/LICENSE" &&
  grep -q '^Copyright: 2026 the thermo developers$' "$scratch/copyright_all.txt" ||
  fail "LICENSE and the copyright file do not both name 2026 the thermo developers"
grep -q '<project_license>MIT</project_license>' "$metainfo" ||
  fail "the metadata names no project_license MIT"
cmp -s "$source/NOTICE" "$root/usr/share/doc/thermo/NOTICE" || fail "the installed NOTICE differs"
for line in "Dr." "A. V. Hershey" "National Bureau of Standards" "James Hurt" "Cognition, Inc."; do
  grep -q "$line" "$root/usr/share/doc/thermo/copyright" || fail "the copyright file lacks '$line'"
done

((failures == 0)) || exit 1
echo "packaging.deb: $deb checked"
