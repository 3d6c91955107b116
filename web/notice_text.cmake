# Writes the web page's NOTICE.txt: the project's NOTICE, then the full text of its LICENSE.
#   cmake -DNOTICE=FILE -DLICENSE=FILE -DOUTPUT=FILE -P notice_text.cmake
foreach(input NOTICE LICENSE)
  if(NOT DEFINED ${input} OR NOT EXISTS "${${input}}")
    message(FATAL_ERROR "notice_text.cmake needs -D${input}=FILE, an existing file")
  endif()
endforeach()
if(NOT DEFINED OUTPUT OR OUTPUT STREQUAL "")
  message(FATAL_ERROR "notice_text.cmake needs -DOUTPUT=FILE")
endif()
file(READ "${NOTICE}" notice)
file(READ "${LICENSE}" licence)
file(WRITE "${OUTPUT}" "${notice}\nThe licence of thermo:\n\n${licence}")
