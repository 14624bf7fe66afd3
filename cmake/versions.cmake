# versions.cmake: a small DLL with a version resource, made in each tree from the same sources, so
# that the file-version tests read a real linker's PE file natively and through VERSION.DLL under Wine.
set(VERSION_SAMPLE_DIR ${CMAKE_SOURCE_DIR}/tests/fixtures/version_sample)
set(VERSION_SAMPLE_DLL ${CMAKE_BINARY_DIR}/version_sample.dll)
if(WIN32)
  add_library(version_sample SHARED ${VERSION_SAMPLE_DIR}/version_sample.c ${VERSION_SAMPLE_DIR}/version_sample.rc)
  set_target_properties(version_sample PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(win32_tests version_sample)
  # Wine shows the host's root as drive Z:.
  target_compile_definitions(win32_tests PRIVATE DAROVAD_VERSION_SAMPLE="Z:${VERSION_SAMPLE_DLL}")
else()
  find_program(DAROVAD_MINGW_CC i686-w64-mingw32-gcc)
  find_program(DAROVAD_MINGW_WINDRES i686-w64-mingw32-windres)
  if(DAROVAD_MINGW_CC AND DAROVAD_MINGW_WINDRES)
    add_custom_command(OUTPUT ${VERSION_SAMPLE_DLL}
      COMMAND ${DAROVAD_MINGW_WINDRES} -i ${VERSION_SAMPLE_DIR}/version_sample.rc -o version_sample_rc.o
      COMMAND ${DAROVAD_MINGW_CC} -shared -s -o ${VERSION_SAMPLE_DLL} ${VERSION_SAMPLE_DIR}/version_sample.c version_sample_rc.o
      DEPENDS ${VERSION_SAMPLE_DIR}/version_sample.c ${VERSION_SAMPLE_DIR}/version_sample.rc
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      VERBATIM)
    add_custom_target(version_sample ALL DEPENDS ${VERSION_SAMPLE_DLL})
    add_dependencies(unit_tests version_sample)
    target_compile_definitions(unit_tests PRIVATE DAROVAD_VERSION_SAMPLE="${VERSION_SAMPLE_DLL}")
  endif()
endif()
