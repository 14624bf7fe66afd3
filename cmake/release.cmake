# release.cmake: the release target (tools/release, which builds in trees of its own) and the test that
# two clones of one commit give the same release files.
if(NOT DAROVAD_RELEASE_BUILD)
  add_custom_target(release COMMAND ${CMAKE_SOURCE_DIR}/tools/release USES_TERMINAL VERBATIM)
endif()

if(WIN32 AND NOT DAROVAD_RELEASE_BUILD)
  # In the Windows tree, so that the release stub starts in this tree's Wine prefix.
  add_test(NAME release-reproducible COMMAND bash ${CMAKE_SOURCE_DIR}/tests/release/release_twice.sh
                                             ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tools/wine-run)
  set_tests_properties(release-reproducible PROPERTIES TIMEOUT 1500)
endif()
