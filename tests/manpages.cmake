# The manual pages render without a warning: groff in its strictest mode says nothing and ends
# with 0. Included by tests/CMakeLists.txt it registers the test; run with -P it is the check.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME manpages COMMAND ${CMAKE_COMMAND} -DDOCS=${CMAKE_SOURCE_DIR}/docs -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()
cmake_minimum_required(VERSION 3.20)

find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff is not installed (scripts/deps.sh test installs it)")
endif()
foreach(page yarvo98.1 yarvovga.1 yarvo-convert.1)
  if(NOT EXISTS ${DOCS}/${page})
    message(FATAL_ERROR "${page}: missing")
  endif()
  execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${DOCS}/${page}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${page}: groff ended with ${status}:\n${err}")
  endif()
  # The page names its program in its NAME section.
  string(REGEX REPLACE "\\.1$" "" prog ${page})
  file(READ ${DOCS}/${page} text)
  if(NOT text MATCHES "\n\\.SH NAME\n${prog} \\\\- ")
    message(FATAL_ERROR "${page}: no NAME line for ${prog}")
  endif()
endforeach()
