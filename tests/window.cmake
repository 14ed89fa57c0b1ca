# The window host's own pieces that need no window: key translation, the title and the paths as
# the desktop shows them. Built with the programs, and linked with their objects (those of the
# first machine).
if(TARGET yarvo_window)
  add_executable(tests_window ${CMAKE_CURRENT_SOURCE_DIR}/window/window_keys_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window/window_title_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window/shown_path_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window/window_scale_test.cpp
    $<TARGET_OBJECTS:yarvo_window> $<TARGET_OBJECTS:yarvo_common> $<TARGET_OBJECTS:yarvo_pattern>
    $<TARGET_OBJECTS:yarvo_${YARVO_FIRST_MACHINE}>)
  target_include_directories(tests_window PRIVATE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(tests_window PRIVATE ${YARVO_LIBS} ${YARVO_WINDOW_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(tests_window TEST_PREFIX "window." DISCOVERY_TIMEOUT 60)
endif()
