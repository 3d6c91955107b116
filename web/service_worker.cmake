# Writes the site's service worker (run by cmake -P at build time, after the other site files):
# its cache is named for the program's version and a hash of every file it keeps, so each
# build with other files is a new version to the browser.
#   -DSITE_DIR=... -DTEMPLATE=... -DVERSION=... -DFILES=a;b;c
set(hashes "")
set(quoted "")
foreach(file ${FILES})
  file(SHA256 "${SITE_DIR}/${file}" hash)
  string(APPEND hashes "${file}=${hash};")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 build_hash "${hashes}")
string(SUBSTRING "${build_hash}" 0 16 build_hash)
set(THERMO_CACHE_NAME "thermo-${VERSION}-${build_hash}")
list(JOIN quoted ", " THERMO_CACHED_FILES)
configure_file("${TEMPLATE}" "${SITE_DIR}/service-worker.js" @ONLY)
