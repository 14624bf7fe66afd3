# publish.cmake: darovad-publish, the publisher's console tool, built in both trees from src/publish/.
file(GLOB DAROVAD_PUBLISH_SOURCES CONFIGURE_DEPENDS src/publish/*.cpp)
list(FILTER DAROVAD_PUBLISH_SOURCES EXCLUDE REGEX "/publish_main\\.cpp$")
# The commands as a library, so that the native unit tests call them directly.
add_library(darovad_publish STATIC ${DAROVAD_PUBLISH_SOURCES})
target_compile_options(darovad_publish PRIVATE ${DAROVAD_WARNINGS})
target_link_libraries(darovad_publish PUBLIC darovad_core darovad_zlib)

# A console program in both trees (darovad-publish.exe in the Windows one).
add_executable(darovad-publish src/publish/publish_main.cpp)
target_compile_options(darovad-publish PRIVATE ${DAROVAD_WARNINGS})
target_link_libraries(darovad-publish PRIVATE darovad_publish)
if(WIN32)
  target_link_options(darovad-publish PRIVATE -mconsole)
endif()

if(WIN32)
  # The Windows build of the tool on a small folder, under Wine (its own prefix of the tree).
  add_test(NAME publish-tool COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win32/publish_tool_under_wine.sh
                                     $<TARGET_FILE:darovad-publish> ${CMAKE_SOURCE_DIR}/tools/wine-run
                                     ${CMAKE_BINARY_DIR}/version_sample.dll)
  set_tests_properties(publish-tool PROPERTIES TIMEOUT 300)

  # The resource writer on the real stub, read back by the loader's own calls.
  add_executable(pe_rewrite_check tests/win32/pe_resources_fixtures/pe_rewrite_check.cpp)
  target_compile_options(pe_rewrite_check PRIVATE ${DAROVAD_WARNINGS})
  target_link_libraries(pe_rewrite_check PRIVATE darovad_publish imagehlp)
  target_link_options(pe_rewrite_check PRIVATE -mconsole)
  add_executable(pe_own_string tests/win32/pe_resources_fixtures/own_string.cpp
                 tests/win32/pe_resources_fixtures/own_string.rc)
  target_compile_options(pe_own_string PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${DAROVAD_WARNINGS}>)
  target_link_options(pe_own_string PRIVATE -mconsole)
  add_library(pe_relocated_greeting SHARED tests/win32/pe_resources_fixtures/relocated_greeting.cpp
              tests/win32/pe_resources_fixtures/relocated_greeting.rc)
  set_target_properties(pe_relocated_greeting PROPERTIES PREFIX "")
  target_compile_options(pe_relocated_greeting PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${DAROVAD_WARNINGS}>)
  add_test(NAME pe-resources COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win32/pe_resources_under_wine.sh
                                     $<TARGET_FILE:pe_rewrite_check> $<TARGET_FILE:pe_own_string>
                                     $<TARGET_FILE:pe_relocated_greeting> $<TARGET_FILE:DARovad>
                                     ${CMAKE_SOURCE_DIR}/tools/wine-run ${CMAKE_STRIP})
  set_tests_properties(pe-resources PROPERTIES TIMEOUT 300)
endif()

# add's archive, byte for byte the same from both builds: each tree checks it
# against the one SHA-256 the script holds, the Windows build under Wine.
if(WIN32)
  add_test(NAME publish-add-bytes COMMAND bash ${CMAKE_SOURCE_DIR}/tests/contract/publish_add_bytes.sh
                                          $<TARGET_FILE:darovad-publish> ${CMAKE_SOURCE_DIR}/tools/wine-run)
else()
  add_test(NAME publish-add-bytes COMMAND bash ${CMAKE_SOURCE_DIR}/tests/contract/publish_add_bytes.sh
                                          $<TARGET_FILE:darovad-publish>)
endif()
set_tests_properties(publish-add-bytes PROPERTIES TIMEOUT 300)
