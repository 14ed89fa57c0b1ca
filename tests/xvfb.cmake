# The programs in their windows under a real X server (Xvfb, driven by xdotool, screenshots by
# ImageMagick), and the program start before any window. scripts/deps.sh installs the tools.
if(TARGET yarvo98 AND TARGET yarvovga)
  find_program(YARVO_PYTHON3 python3)
  set(xvfb_dir ${CMAKE_CURRENT_SOURCE_DIR}/xvfb)
  # The checks that show the screen run on both presentation paths: rows straight to X11, and
  # SDL's window surface (YARVO_SURFACE=1, the path off X11).
  foreach(check start banner events desktop close places notices boxes save_key sound full_screen window_sizes
    idle ending font font_elsewhere font_map
    banner.surface events.surface desktop.surface idle.surface)
    string(REGEX REPLACE "\\.surface$" "" script ${check})
    foreach(prog ${YARVO_PROGRAMS})
      set(name xvfb.${check}.${prog})
      if(YARVO_PYTHON3)
        add_test(NAME ${name}
          COMMAND ${YARVO_PYTHON3} ${xvfb_dir}/${script}.py $<TARGET_FILE:${prog}>)
      else()
        add_test(NAME ${name}
          COMMAND ${CMAKE_COMMAND} -E echo "FAIL: python3 is needed for the X server checks")
        set_tests_properties(${name} PROPERTIES WILL_FAIL TRUE)
      endif()
      # Each takes seconds where most tests take milliseconds: started first, so that they run
      # beside the others and do not end the suite alone.
      set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS xvfb COST 10)
      # Run as an unprivileged user: skipped without root.
      if(check STREQUAL "font_elsewhere")
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
      endif()
      if(NOT script STREQUAL check)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "YARVO_SURFACE=1")
      endif()
      # Unifont's 57,000 glyphs taken apart and paged by programs built with the sanitizers take
      # minutes on a busy machine: there the headless map test pages Unifont, and this check keeps
      # to Lat15.
      if(check STREQUAL "font_map")
        set_tests_properties(${name} PROPERTIES TIMEOUT 300)
        if(YARVO_SANITIZE)
          set_tests_properties(${name} PROPERTIES ENVIRONMENT "YARVO_CHECK_SANITIZED=1")
        endif()
      endif()
    endforeach()
  endforeach()
endif()
