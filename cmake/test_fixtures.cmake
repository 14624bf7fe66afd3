# test_fixtures.cmake: folders of test fixtures that a script makes in the build tree, named to the tests as their platform sees them.
#
# darovad_test_fixtures(TARGET FOLDER SCRIPT DEFINE): runs `bash SCRIPT
# <build>/FOLDER` when the script changes (the script touches FOLDER/stamp
# last), and gives the tree's test program DEFINE, the folder's path; under
# Wine the host's root is drive Z:.
function(darovad_test_fixtures target folder script define)
  set(dir ${CMAKE_BINARY_DIR}/${folder})
  add_custom_command(OUTPUT ${dir}/stamp
                     COMMAND bash ${script} ${dir}
                     DEPENDS ${script}
                     COMMENT "Making the test fixtures in ${folder}")
  add_custom_target(${target} ALL DEPENDS ${dir}/stamp)
  if(WIN32)
    set(tests win32_tests)
    set(seen "Z:${dir}")
  else()
    set(tests unit_tests)
    set(seen "${dir}")
  endif()
  add_dependencies(${tests} ${target})
  target_compile_definitions(${tests} PRIVATE ${define}="${seen}")
endfunction()

# A catalogue signed by OpenSSL's command line, with keys made afresh.
darovad_test_fixtures(signature_fixtures signature-fixtures
                      ${CMAKE_SOURCE_DIR}/tests/fixtures/signature/make_signatures.sh DAROVAD_SIGNATURE_FIXTURES)
