# toolkit.cmake: the setup toolkit's extra link library and, in the win32 tree, its signed test components.
if(WIN32)
  # The signer's chain policy check lives in crypt32.
  target_link_libraries(darovad_core PUBLIC crypt32)

  # A component and a server program that record their own registration, each
  # copied unsigned, signed by a publisher of a test root, and signed by an
  # untrusted self-signed publisher. Keys are made afresh by every build of them.
  add_library(toolkit_test_component SHARED tests/win32/toolkit_fixtures/registering_component.cpp)
  set_target_properties(toolkit_test_component PROPERTIES PREFIX "")
  # Exported as the loader asks for it, without the stdcall "@0" decoration.
  target_link_options(toolkit_test_component PRIVATE -Wl,--kill-at)
  target_compile_options(toolkit_test_component PRIVATE ${DAROVAD_WARNINGS})
  add_executable(toolkit_test_server tests/win32/toolkit_fixtures/registering_server.cpp)
  target_compile_options(toolkit_test_server PRIVATE ${DAROVAD_WARNINGS})

  set(TOOLKIT_SIGNED ${CMAKE_BINARY_DIR}/toolkit-signed)
  add_custom_command(
    OUTPUT ${TOOLKIT_SIGNED}/root.der ${TOOLKIT_SIGNED}/trusted.dll ${TOOLKIT_SIGNED}/trusted.exe
    COMMAND ${CMAKE_SOURCE_DIR}/tests/fixtures/toolkit/sign-components ${TOOLKIT_SIGNED}
            $<TARGET_FILE:toolkit_test_component> $<TARGET_FILE:toolkit_test_server>
    DEPENDS toolkit_test_component toolkit_test_server ${CMAKE_SOURCE_DIR}/tests/fixtures/toolkit/sign-components
    COMMENT "Signing the toolkit's test components")
  add_custom_target(toolkit_signed_components ALL
                    DEPENDS ${TOOLKIT_SIGNED}/root.der ${TOOLKIT_SIGNED}/trusted.dll ${TOOLKIT_SIGNED}/trusted.exe)
  add_dependencies(win32_tests toolkit_signed_components)
  target_compile_definitions(win32_tests PRIVATE DAROVAD_TOOLKIT_SIGNED="${TOOLKIT_SIGNED}")
endif()
