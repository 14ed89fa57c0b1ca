# The editors' manual pages are one text, docs/yarvo.1.in, with each machine's facts filled in
# when building: @PROG@, @PAGE@ (its name in capitals), @MACHINE@, @EDITION@, @SCREEN_H@,
# @UNITS_Y@ and @ROWS@ (the largest pattern's height in units and dots), @SISTER@ and
# @SISTER_MACHINE@ (the other editor). A line led by "[pc98] " or "[vga] " is kept, without
# its tag, only in that machine's page. The pages are made in the build tree's man/ folder.
# Included by the top CMakeLists.txt it adds the rules; run with -P it makes one page.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  # Each machine's facts: its name, the edition in the NAME line, the screen's height and the
  # largest pattern's height in units.
  set(YARVO_PAGE_pc98 "NEC PC-9801" "PC-9801" 400 9)
  set(YARVO_PAGE_vga "IBM PC/AT with VGA" "PC/AT VGA" 480 10)

  set(YARVO_MANPAGES)
  set(template ${CMAKE_CURRENT_LIST_DIR}/yarvo.1.in)
  foreach(m ${YARVO_MACHINES})
    set(sister)
    foreach(other ${YARVO_MACHINES})
      if(NOT other STREQUAL m)
        set(sister ${other})
      endif()
    endforeach()
    list(GET YARVO_PAGE_${sister} 0 sister_machine)
    set(page ${CMAKE_BINARY_DIR}/man/${YARVO_PROGRAM_${m}}.1)
    string(REPLACE ";" "|" facts "${YARVO_PAGE_${m}}")
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DOUT=${page} -DMACHINE_TAG=${m}
        -DPROG=${YARVO_PROGRAM_${m}} -DFACTS=${facts} -DSISTER=${YARVO_PROGRAM_${sister}}
        "-DSISTER_MACHINE=${sister_machine}" -DPROJECT_VERSION=${PROJECT_VERSION}
        -P ${CMAKE_CURRENT_LIST_FILE}
      DEPENDS ${template} ${CMAKE_CURRENT_LIST_FILE}
      COMMENT "Making the manual page ${YARVO_PROGRAM_${m}}.1" VERBATIM)
    list(APPEND YARVO_MANPAGES ${page})
  endforeach()
  add_custom_target(yarvo_manpages ALL DEPENDS ${YARVO_MANPAGES})
  list(APPEND YARVO_MANPAGES ${CMAKE_SOURCE_DIR}/docs/yarvo-convert.1)
  return()
endif()
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" FACTS "${FACTS}")
list(GET FACTS 0 MACHINE)
list(GET FACTS 1 EDITION)
list(GET FACTS 2 SCREEN_H)
list(GET FACTS 3 UNITS_Y)
math(EXPR ROWS "${UNITS_Y} * 10 + 1")
string(TOUPPER ${PROG} PAGE)

file(READ ${TEMPLATE} text)
# Worked on the whole text with a newline in front, so that every line starts after one.
set(text "\n${text}")
string(REGEX REPLACE "\n\\[${MACHINE_TAG}\\] " "\n" text "${text}")
string(REGEX REPLACE "\n\\[[a-z0-9]+\\] [^\n]*" "" text "${text}")
string(SUBSTRING "${text}" 1 -1 out)
string(CONFIGURE "${out}" out @ONLY)
file(WRITE ${OUT}.new "${out}")
file(RENAME ${OUT}.new ${OUT})
