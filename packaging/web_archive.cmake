# Packs the built web page into one archive, thermo-web-VERSION.zip, whose single folder
# thermo-web-VERSION/ holds the page's files, the NOTICE (the Hershey glyph data's
# acknowledgements travel with the page, which carries that data compiled in) and the LICENSE.
#   cmake -DSITE=DIR -DNOTICE=FILE -DLICENSE=FILE -DVERSION=V -DOUTPUT_DIR=DIR -P web_archive.cmake
foreach(setting SITE NOTICE LICENSE VERSION OUTPUT_DIR)
  if(NOT DEFINED ${setting} OR "${${setting}}" STREQUAL "")
    message(FATAL_ERROR "web_archive.cmake needs -D${setting}=...")
  endif()
endforeach()
if(NOT EXISTS "${SITE}/index.html")
  message(FATAL_ERROR "No built web page in ${SITE}: build it first with web/build.sh")
endif()
foreach(file NOTICE LICENSE)
  if(NOT EXISTS "${${file}}")
    message(FATAL_ERROR "${${file}} is missing")
  endif()
endforeach()

set(name "thermo-web-${VERSION}")
set(stage "${OUTPUT_DIR}/.${name}-stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}/${name}")
file(COPY "${SITE}/" DESTINATION "${stage}/${name}")
# A page that carries the acknowledgements itself (as NOTICE or NOTICE.txt) keeps its own copy.
if(NOT EXISTS "${stage}/${name}/NOTICE" AND NOT EXISTS "${stage}/${name}/NOTICE.txt")
  file(COPY "${NOTICE}" DESTINATION "${stage}/${name}")
endif()
if(NOT EXISTS "${stage}/${name}/LICENSE")
  file(COPY "${LICENSE}" DESTINATION "${stage}/${name}")
endif()

set(archive "${OUTPUT_DIR}/${name}.zip")
file(REMOVE "${archive}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${archive}" --format=zip "${name}"
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE result)
file(REMOVE_RECURSE "${stage}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Could not write ${archive}")
endif()
message(STATUS "The web page's archive: ${archive}")
