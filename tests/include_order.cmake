# The include graph against the layers (docs/architecture.md): tests/include_order.py over the
# sources, and the script's own small trees with one fault each.
find_program(YARVO_PYTHON3 python3)
if(YARVO_PYTHON3)
  set(machine_folders)
  foreach(m ${YARVO_MACHINES})
    list(JOIN YARVO_FOLDERS_${m} "," folders)
    list(APPEND machine_folders "${m}=${folders}")
  endforeach()
  add_test(NAME include_order
    COMMAND ${YARVO_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/include_order.py ${CMAKE_SOURCE_DIR}
      ${machine_folders})
  add_test(NAME include_order.self_test
    COMMAND ${YARVO_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/include_order.py --self-test)
else()
  add_test(NAME include_order COMMAND ${CMAKE_COMMAND} -E echo "FAIL: python3 is needed for the include check")
  set_tests_properties(include_order PROPERTIES WILL_FAIL TRUE)
endif()
