# command_line_tests.cmake: the real DARovad.exe started with arguments under Wine against the demo publisher, in a network of its own.
if(TARGET DARovad AND TARGET demo_www)
  add_test(NAME e2e-command-line
           COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/command_line_under_wine.sh ${CMAKE_BINARY_DIR})
  # 77: not root, so no network namespace of its own.
  set_tests_properties(e2e-command-line PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()
