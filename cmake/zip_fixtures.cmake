# zip_fixtures.cmake: the archives the extraction tests read, made in the build tree by the zip tool.
set(ZIP_FIXTURES_DIR ${CMAKE_BINARY_DIR}/zip-fixtures)
set(ZIP_FIXTURES_SCRIPT ${CMAKE_SOURCE_DIR}/tests/fixtures/zip/make_archives.sh)
add_custom_command(OUTPUT ${ZIP_FIXTURES_DIR}/stamp
                   COMMAND bash ${ZIP_FIXTURES_SCRIPT} ${ZIP_FIXTURES_DIR}
                   DEPENDS ${ZIP_FIXTURES_SCRIPT}
                   COMMENT "Making the zip test archives")
add_custom_target(zip_fixtures ALL DEPENDS ${ZIP_FIXTURES_DIR}/stamp)

# The tests name the folder as their platform sees it: under Wine the host's
# root is drive Z:.
if(WIN32)
  set(ZIP_TESTS_TARGET win32_tests)
  set(ZIP_FIXTURES_SEEN "Z:${ZIP_FIXTURES_DIR}")
else()
  set(ZIP_TESTS_TARGET unit_tests)
  set(ZIP_FIXTURES_SEEN "${ZIP_FIXTURES_DIR}")
endif()
add_dependencies(${ZIP_TESTS_TARGET} zip_fixtures)
target_compile_definitions(${ZIP_TESTS_TARGET} PRIVATE DAROVAD_ZIP_FIXTURES="${ZIP_FIXTURES_SEEN}")
