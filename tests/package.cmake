# The Debian package is made, taken apart, checked and (as root) installed and purged by
# tests/package.sh, in a directory of its own under the build tree.
if(TARGET yarvo98 AND TARGET yarvovga AND TARGET yarvo-convert)
  add_test(NAME package COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/package.sh ${CMAKE_BINARY_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/package-test)
  set_tests_properties(package PROPERTIES TIMEOUT 300 COST 12)
endif()
