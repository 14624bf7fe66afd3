# demo.cmake: the demo publisher's programs and runtime files, built for Windows, and the folder
# the demo server serves (its archives and catalogue), made from them in the build tree.
if(WIN32)
  set(DEMO_PROGRAMS_DIR ${CMAKE_SOURCE_DIR}/demo/programs)
  set(DEMO_BUILT_DIR ${CMAKE_BINARY_DIR}/demo-programs)
  set(DEMO_WWW_DIR ${CMAKE_BINARY_DIR}/demo-www)

  function(darovad_demo_file target kind output)
    if(kind STREQUAL "DLL")
      add_library(${target} SHARED ${ARGN})
      set_target_properties(${target} PROPERTIES PREFIX "")
    else()
      add_executable(${target} WIN32 ${ARGN})
    endif()
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output} RUNTIME_OUTPUT_DIRECTORY ${DEMO_BUILT_DIR})
    target_include_directories(${target} PRIVATE ${DEMO_PROGRAMS_DIR})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C>:${DAROVAD_WARNINGS}>)
    # Small files: the demo downloads are meant to be quick.
    target_link_options(${target} PRIVATE -s)
  endfunction()

  darovad_demo_file(demo_common DLL brightwater_common
                    ${DEMO_PROGRAMS_DIR}/brightwater_common.c ${DEMO_PROGRAMS_DIR}/brightwater_common.rc)
  darovad_demo_file(demo_spelling DLL brightwater_spelling
                    ${DEMO_PROGRAMS_DIR}/brightwater_spelling.c ${DEMO_PROGRAMS_DIR}/brightwater_spelling.rc)
  darovad_demo_file(demo_editor EXE editor ${DEMO_PROGRAMS_DIR}/editor.c ${DEMO_PROGRAMS_DIR}/demo_window.c
                    ${DEMO_PROGRAMS_DIR}/editor.rc)
  darovad_demo_file(demo_viewer EXE viewer ${DEMO_PROGRAMS_DIR}/viewer.c ${DEMO_PROGRAMS_DIR}/demo_window.c
                    ${DEMO_PROGRAMS_DIR}/viewer.rc)
  darovad_demo_file(demo_notes EXE notes ${DEMO_PROGRAMS_DIR}/notes.c ${DEMO_PROGRAMS_DIR}/demo_window.c
                    ${DEMO_PROGRAMS_DIR}/notes.rc)
  target_link_libraries(demo_editor PRIVATE demo_common demo_spelling)
  target_link_libraries(demo_viewer PRIVATE demo_common)

  # windres does not report the file each .rc pulls in.
  file(GLOB DEMO_RESOURCES ${DEMO_PROGRAMS_DIR}/*.rc)
  set_source_files_properties(${DEMO_RESOURCES} PROPERTIES OBJECT_DEPENDS ${DEMO_PROGRAMS_DIR}/version_info.rc)

  set(DEMO_MAKE_WWW ${CMAKE_SOURCE_DIR}/demo/make-www)
  set(DEMO_CATALOGUE ${CMAKE_SOURCE_DIR}/demo/www/programlist.ini)
  set(DEMO_SIGNING)
  set(DEMO_SIGNING_DEPENDS)
  if(TARGET darovad-publish)
    # The demo publisher's key, made once in the build tree by the publisher's tool (under Wine,
    # as a Windows publisher runs it); the signed demo wizard carries its public half.
    set(DEMO_KEY ${CMAKE_BINARY_DIR}/demo-key/demo.key)
    set(DEMO_PUBLISH ${CMAKE_COMMAND} -E env PUBLISH_UNDER_WINE=1 DAROVAD_BUILD=${CMAKE_BINARY_DIR}
        ${CMAKE_SOURCE_DIR}/tools/wine-run $<TARGET_FILE:darovad-publish>)
    add_custom_command(OUTPUT ${DEMO_KEY}.pub
                       COMMAND ${CMAKE_SOURCE_DIR}/demo/make-key ${DEMO_KEY} ${DEMO_PUBLISH}
                       DEPENDS ${CMAKE_SOURCE_DIR}/demo/make-key
                       COMMENT "Making the demo publisher's key pair (once)")
    add_custom_target(demo_key DEPENDS ${DEMO_KEY}.pub)
    add_dependencies(demo_key darovad-publish)
    # The served folder's catalogue hashed and signed with it, and for the https run a copy
    # naming tools/demo-server's https server as its Host, signed too.
    set(DEMO_SIGNING COMMAND ${CMAKE_COMMAND} -E env SIGN_WWW_HTTPS_HOST=https://localhost:8322
                             ${CMAKE_SOURCE_DIR}/demo/sign-www ${DEMO_WWW_DIR} ${DEMO_KEY} ${DEMO_PUBLISH})
    set(DEMO_SIGNING_DEPENDS ${DEMO_KEY}.pub ${CMAKE_SOURCE_DIR}/demo/sign-www darovad-publish)
  endif()
  add_custom_command(OUTPUT ${DEMO_WWW_DIR}/stamp
                     COMMAND ${DEMO_MAKE_WWW} ${DEMO_BUILT_DIR} ${DEMO_WWW_DIR} ${DEMO_CATALOGUE}
                     ${DEMO_SIGNING}
                     DEPENDS ${DEMO_MAKE_WWW} ${DEMO_CATALOGUE} ${DEMO_SIGNING_DEPENDS}
                             demo_common demo_spelling demo_editor demo_viewer demo_notes
                     COMMENT "Making the demo publisher's archives and catalogue")
  add_custom_target(demo_www ALL DEPENDS ${DEMO_WWW_DIR}/stamp)
  if(DEMO_KEY)
    # The demo wizard as the demo publisher ships it: signed-demo/DARovad.exe with the demo key.
    darovad_product(DARovad_signed_demo ${CMAKE_BINARY_DIR}/signed-demo KEYS ${DEMO_KEY}.pub)
    add_dependencies(DARovad_signed_demo demo_key)
  endif()

  # The run command's unattended install, driven by the end-to-end tests' robot; it starts
  # DARovad.exe from its own folder, so it lies beside it.
  if(TARGET DARovad)
    file(GLOB DEMO_ROBOT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/robot*.cpp)
    add_executable(install_walkthrough ${CMAKE_SOURCE_DIR}/demo/walkthrough/install_walkthrough.cpp
                   ${DEMO_ROBOT_SOURCES})
    target_include_directories(install_walkthrough PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(install_walkthrough PRIVATE ${DAROVAD_WARNINGS})
    target_link_libraries(install_walkthrough PRIVATE user32 gdi32 advapi32 version ole32 shell32 uuid)
    add_dependencies(install_walkthrough DARovad demo_www)
    if(TARGET DARovad_signed_demo)
      add_dependencies(install_walkthrough DARovad_signed_demo)
    endif()
  endif()
endif()
