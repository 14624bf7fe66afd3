# e2e.cmake: the end-to-end tests: the real DARovad.exe in a window under Xvfb, driven by a robot.
if(TARGET DARovad)
  file(GLOB E2E_TEST_SOURCES CONFIGURE_DEPENDS tests/e2e/*.cpp)
  add_executable(e2e_tests ${E2E_TEST_SOURCES})
  target_include_directories(e2e_tests PRIVATE tests src)
  target_compile_options(e2e_tests PRIVATE ${DAROVAD_WARNINGS})
  target_link_libraries(e2e_tests gmock gtest_main user32 gdi32 advapi32 version)
  # The robot starts DARovad.exe from the same folder.
  add_dependencies(e2e_tests DARovad)
  # Not through the Wine emulator: the harness brings its own display and prefix.
  add_test(NAME e2e COMMAND ${CMAKE_SOURCE_DIR}/tools/xvfb-wine-run $<TARGET_FILE:e2e_tests>)
  set_tests_properties(e2e PROPERTIES TIMEOUT 900 RESOURCE_LOCK wineprefix-e2e)
endif()
