# tests.cmake: the test programs of each tree and how ctest runs them.
file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS tests/unit/*.cpp)
file(GLOB CONTRACT_TEST_SOURCES CONFIGURE_DEPENDS tests/contract/*.cpp)
file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS tests/win32/*.cpp)

if(WIN32)
  # Contract cases and Windows-only cases, against the real Win32 API under Wine.
  add_executable(win32_tests ${CONTRACT_TEST_SOURCES} ${WIN32_TEST_SOURCES} tests/support/test_servers_folder.cpp
                 tests/fixtures/resources/own_resources.rc)
  file(GLOB OWN_RESOURCE_FILES tests/fixtures/resources/*.txt)
  set_source_files_properties(tests/fixtures/resources/own_resources.rc PROPERTIES OBJECT_DEPENDS "${OWN_RESOURCE_FILES}")
  target_include_directories(win32_tests PRIVATE tests)
  target_compile_options(win32_tests PRIVATE ${DAROVAD_WARNINGS})
  target_link_libraries(win32_tests darovad_publish darovad_core gmock gtest_main psapi)
  # On a display of its own (Xvfb with Wine's virtual desktop), so that the
  # window and canvas cases run too; its prefix is not the end-to-end one, so
  # both run side by side.
  add_test(NAME win32 COMMAND ${CMAKE_SOURCE_DIR}/tools/xvfb-wine-run $<TARGET_FILE:win32_tests>)
  set_tests_properties(win32 PROPERTIES TIMEOUT 600
                       ENVIRONMENT DAROVAD_E2E_PREFIX=${CMAKE_BINARY_DIR}/wineprefix-desktop)
else()
  include(GoogleTest)
  add_executable(unit_tests ${UNIT_TEST_SOURCES} ${CONTRACT_TEST_SOURCES}
                 tests/support/test_world_posix.cpp tests/support/test_listener_posix.cpp)
  target_include_directories(unit_tests PRIVATE tests)
  target_compile_options(unit_tests PRIVATE ${DAROVAD_WARNINGS})
  target_link_libraries(unit_tests darovad_publish darovad_core gmock gtest_main)
  # The publisher's tool is also run as the program a publisher starts.
  add_dependencies(unit_tests darovad-publish)
  target_compile_definitions(unit_tests PRIVATE DAROVAD_PUBLISH_TOOL="$<TARGET_FILE:darovad-publish>"
                             DAROVAD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(unit_tests DISCOVERY_MODE PRE_TEST)

  add_test(NAME seam_check COMMAND ${CMAKE_SOURCE_DIR}/tools/check-seam ${CMAKE_SOURCE_DIR})
  # The check's own table, held to includes planted in a copy of src/.
  add_test(NAME seam_check_planted COMMAND ${CMAKE_SOURCE_DIR}/tests/seam/planted_includes.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(seam_check_planted PROPERTIES TIMEOUT 600)
  # The language files' check, held to files it must refuse.
  add_test(NAME make_texts COMMAND ${CMAKE_SOURCE_DIR}/tests/texts/make_texts_test.sh ${CMAKE_SOURCE_DIR})
endif()
