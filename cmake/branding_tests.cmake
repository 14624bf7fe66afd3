# branding_tests.cmake: darovad-publish brand and show under Wine, against the exes the build brands itself (after demo.cmake).
if(WIN32 AND TARGET DARovad_signed_demo)
  # What Windows itself loads from an exe's branding, to hold a branded stub to the built exes.
  add_executable(loaded_branding tests/win32/branding/loaded_branding.cpp)
  target_compile_options(loaded_branding PRIVATE ${DAROVAD_WARNINGS})
  target_link_libraries(loaded_branding PRIVATE version)
  target_link_options(loaded_branding PRIVATE -mconsole)
  set(BRANDING_TEST_ARGS bash ${CMAKE_SOURCE_DIR}/tests/win32/branding_under_wine.sh $<TARGET_FILE:darovad-publish>
      ${CMAKE_SOURCE_DIR}/tools/wine-run $<TARGET_FILE:loaded_branding> ${CMAKE_SOURCE_DIR} ${CMAKE_STRIP}
      $<TARGET_FILE:DARovad> $<TARGET_FILE:DARovad_signed_demo> ${DEMO_KEY}.pub)
  add_test(NAME publish-branding COMMAND ${BRANDING_TEST_ARGS})
  # The native tool lies in the other tree, where tools/test-all builds it first.
  set(DAROVAD_NATIVE_PUBLISH ${CMAKE_SOURCE_DIR}/build/native/darovad-publish CACHE FILEPATH
      "the native tree's darovad-publish, whose brand must write the Windows tool's bytes")
  add_test(NAME publish-branding-both-tools COMMAND ${BRANDING_TEST_ARGS} ${DAROVAD_NATIVE_PUBLISH})
  set_tests_properties(publish-branding publish-branding-both-tools PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
