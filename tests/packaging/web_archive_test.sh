# The web page's archive as ./build.sh package makes it (packaging/web_archive.cmake): one
# thermo-web-VERSION.zip whose single folder holds every file of the built page, unchanged, one
# NOTICE (the page's own NOTICE.txt, which is the project's NOTICE followed by the text of
# LICENSE) and LICENSE. The page is the one the browser test built, when it is there; otherwise
# it is built here. A missing page or LICENSE is refused with a clear message. Exits with 77
# (skipped) when no page is built and emscripten is missing.
# Usage: bash web_archive_test.sh SOURCE_DIR VERSION SITE_DIR SCRATCH_DIR
set -u

source=$1
version=$2
site=$3
scratch=$4
archiver="$source/packaging/web_archive.cmake"

source "$(dirname "$0")/checks.sh" packaging.web_archive "$scratch"

if [ ! -f "$site/index.html" ]; then
  command -v emcmake > /dev/null ||
    { echo "packaging.web_archive skipped: no built page and no emscripten"; exit 77; }
  echo "No page at $site: building one"
  THERMO_WEB_BUILD_DIR="$scratch/web" "$source/web/build.sh" > "$scratch/web.log" 2>&1 ||
    { tail -30 "$scratch/web.log"; exit 1; }
  site="$scratch/web/site"
fi

# archive SITE [LICENSE]
archive() {
  cmake "-DSITE=$1" "-DNOTICE=$source/NOTICE" "-DLICENSE=${2:-$source/LICENSE}" \
    "-DVERSION=$version" "-DOUTPUT_DIR=$scratch/out" -P "$archiver"
}

# --- A missing page or licence is refused ---------------------------------------------------------
# Each case: the site, the licence file, what the refusal says.
while IFS='|' read -r case_site case_licence message; do
  if archive "$case_site" "$case_licence" > "$scratch/missing.txt" 2>&1; then
    fail "an archive was made with $case_site and $case_licence"
  fi
  # CMake wraps its messages: compare with the line breaks taken out.
  tr -s ' \n' '  ' < "$scratch/missing.txt" | grep -q "$message" ||
    fail "$case_site and $case_licence were refused with: $(cat "$scratch/missing.txt")"
done << CASES
$scratch/nowhere|$source/LICENSE|No built web page in $scratch/nowhere
$site|$scratch/no-LICENSE|$scratch/no-LICENSE is missing
CASES

# --- The archive of the built page ---------------------------------------------------------------
archive "$site" > "$scratch/archive.txt" 2>&1 || { cat "$scratch/archive.txt"; exit 1; }
name="thermo-web-$version"
zip="$scratch/out/$name.zip"
[ -f "$zip" ] || { echo "packaging.web_archive: no $zip" >&2; exit 1; }
[ "$(ls -A "$scratch/out")" = "$name.zip" ] ||
  fail "the archive's folder holds more: $(ls -A "$scratch/out")"
head -c 2 "$zip" | grep -q PK || fail "$zip is not a zip file"

(cd "$scratch/out" && cmake -E tar tf "$name.zip") | sed 's|/$||' | sort > "$scratch/listing.txt"
{
  echo "$name"
  (cd "$site" && find . -mindepth 1 | sed "s|^\./|$name/|")
  [ -e "$site/NOTICE" ] || [ -e "$site/NOTICE.txt" ] || echo "$name/NOTICE"
  [ -e "$site/LICENSE" ] || echo "$name/LICENSE"
} | sort > "$scratch/expected.txt"
diff "$scratch/expected.txt" "$scratch/listing.txt" > "$scratch/listing.diff" ||
  fail "the archive's files are not the page's, NOTICE and LICENSE: $(cat "$scratch/listing.diff")"

mkdir -p "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$zip") || fail "the archive does not unpack"
diff -r -x NOTICE -x LICENSE "$site" "$scratch/unpacked/$name" > /dev/null ||
  fail "the unpacked page differs from the built one"
notice=$(ls "$scratch/unpacked/$name"/NOTICE* 2> /dev/null)
[ "$(wc -l <<< "$notice")" -eq 1 ] && [ -n "$notice" ] ||
  fail "not one NOTICE in the archive: $notice"
notice_text=$(cat "$notice")
[[ $notice_text == "$(cat "$source/NOTICE")"* && $notice_text == *"$(cat "$source/LICENSE")" ]] ||
  fail "the archive's $(basename "$notice") is not the project's NOTICE followed by LICENSE"
cmp -s "$source/LICENSE" "$scratch/unpacked/$name/LICENSE" ||
  fail "the archive's LICENSE is not the project's"
for file in index.html thermo.js; do
  [ -s "$scratch/unpacked/$name/$file" ] || fail "the archive has no $file"
done

((failures == 0)) || exit 1
echo "packaging.web_archive: $zip checked"
