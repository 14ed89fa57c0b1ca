# scripts/deps.sh against a stand-in apt and dpkg (tests/deps/deps_test.sh): what it installs,
# what it accepts as there, and that it stops before removing anything.
add_test(NAME deps COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/deps/deps_test.sh ${CMAKE_SOURCE_DIR}/scripts/deps.sh
  ${CMAKE_CURRENT_BINARY_DIR}/deps-test)
