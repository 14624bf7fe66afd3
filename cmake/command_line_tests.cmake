# command_line_tests.cmake: the real DARovad.exe started with arguments under Wine against the demo publisher, in a network of its own.
if(TARGET DARovad AND TARGET demo_www)
  add_test(NAME e2e-command-line
           COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/command_line_under_wine.sh ${CMAKE_BINARY_DIR})
  # 77: not root, so no network namespace of its own.
  set_tests_properties(e2e-command-line PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()

# /uninstall end to end: the demo programs installed quietly, then removed by their uninstall entries.
if(TARGET DARovad AND TARGET demo_www)
  add_executable(hold_file tests/e2e/uninstall/hold_file.c)
  target_compile_options(hold_file PRIVATE ${DAROVAD_WARNINGS})
  add_test(NAME e2e-uninstall
           COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/uninstall_under_wine.sh ${CMAKE_BINARY_DIR})
  # 77: not root, so no network namespace of its own.
  set_tests_properties(e2e-uninstall PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()

# The stub branded by darovad-publish, signed with Authenticode by osslsigncode, verified, and installing the demo.
if(TARGET DARovad AND TARGET demo_www AND TARGET darovad-publish)
  add_test(NAME e2e-signed-setup
           COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/signed_setup_under_wine.sh ${CMAKE_BINARY_DIR})
  # 77: not root, so no network namespace of its own.
  set_tests_properties(e2e-signed-setup PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()

# The README's "Publishing in five commands" as written, with the native tool (built in the other tree,
# DAROVAD_NATIVE_PUBLISH) and with the Windows tool under Wine, and the setup they make installing.
if(TARGET DARovad AND TARGET demo_www AND TARGET darovad-publish AND DAROVAD_NATIVE_PUBLISH)
  add_test(NAME e2e-publishing
           COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/publishing_readme_under_wine.sh ${CMAKE_BINARY_DIR}
                   ${DAROVAD_NATIVE_PUBLISH})
  # 77: not root (no network namespace of its own), or no native tool.
  set_tests_properties(e2e-publishing PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
