# The manual pages render without a warning: groff in its strictest mode says nothing and ends
# with 0. Included by tests/CMakeLists.txt it registers the test; run with -P it is the check.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE ";" "," pages "${YARVO_MANPAGES}")
  add_test(NAME manpages COMMAND ${CMAKE_COMMAND} -DPAGES=${pages} -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()
cmake_minimum_required(VERSION 3.20)

find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff is not installed (scripts/deps.sh test installs it)")
endif()
string(REPLACE "," ";" PAGES "${PAGES}")
foreach(path ${PAGES})
  get_filename_component(page ${path} NAME)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${page}: missing")
  endif()
  execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${path}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${page}: groff ended with ${status}:\n${err}")
  endif()
  # A page made from the editors' one text has every fact filled in and every machine's line
  # taken or dropped.
  file(READ ${path} text)
  if(text MATCHES "@[A-Z_]+@|\n\\[[a-z0-9]+\\] ")
    message(FATAL_ERROR "${page}: left unfilled: ${CMAKE_MATCH_0}")
  endif()
  # The page names its program in its NAME section.
  string(REGEX REPLACE "\\.1$" "" prog ${page})
  if(NOT text MATCHES "\n\\.SH NAME\n${prog} \\\\- ")
    message(FATAL_ERROR "${page}: no NAME line for ${prog}")
  endif()
endforeach()
