# The window host's own pieces that need no window: key translation, the title and the paths as
# the desktop shows them. Built with the programs.
if(TARGET yarvo_window)
  add_executable(tests_window ${CMAKE_CURRENT_SOURCE_DIR}/window/window_keys_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window/window_title_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window/shown_path_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window/window_scale_test.cpp
    ${CMAKE_SOURCE_DIR}/host/window/window_keys.cpp
    ${CMAKE_SOURCE_DIR}/host/window/window_title.cpp
    ${CMAKE_SOURCE_DIR}/host/shown_path.cpp
    ${CMAKE_SOURCE_DIR}/host/window/window_scale.cpp
    ${CMAKE_SOURCE_DIR}/machine/host.cpp
    ${CMAKE_SOURCE_DIR}/base/printable.cpp
    ${CMAKE_SOURCE_DIR}/host/host_keys.cpp)
  target_include_directories(tests_window PRIVATE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(tests_window PRIVATE GTest::gtest GTest::gtest_main)
  gtest_discover_tests(tests_window TEST_PREFIX "window." DISCOVERY_TIMEOUT 60)
endif()
