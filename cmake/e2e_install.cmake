# e2e_install.cmake: the install run end to end: the real DARovad.exe under Wine, driven by the robot, against nginx and tinyproxy.
if(TARGET DARovad AND TARGET version_sample)
  # The publisher's archives and catalogue template, made by the zip tool around the versioned sample DLL.
  set(E2E_PUBLISHER_DIR ${CMAKE_BINARY_DIR}/e2e-publisher)
  set(E2E_PUBLISHER_SCRIPT ${CMAKE_SOURCE_DIR}/tests/fixtures/publisher/make_publisher.sh)
  add_custom_command(OUTPUT ${E2E_PUBLISHER_DIR}/stamp
                     COMMAND bash ${E2E_PUBLISHER_SCRIPT} ${E2E_PUBLISHER_DIR} $<TARGET_FILE:version_sample>
                     DEPENDS ${E2E_PUBLISHER_SCRIPT} version_sample
                     COMMENT "Making the install-run test publisher")
  add_custom_target(e2e_publisher ALL DEPENDS ${E2E_PUBLISHER_DIR}/stamp)

  file(GLOB E2E_INSTALL_SOURCES CONFIGURE_DEPENDS tests/e2e/install/*.cpp)
  add_executable(e2e_install_tests ${E2E_INSTALL_SOURCES}
                 tests/e2e/robot_input.cpp tests/e2e/robot_process.cpp tests/e2e/robot_screenshot.cpp
                 tests/e2e/robot_windows.cpp tests/win32/test_servers_win32.cpp
                 tests/support/test_servers_folder.cpp
                 # The pinned runs hash the served archives as the catalogue's [SHA256] section writes them.
                 src/platform/win32/sha256_win32.cpp src/platform/win32/bcrypt_win32.cpp src/text/hex_text.cpp)
  target_include_directories(e2e_install_tests PRIVATE tests src)
  target_compile_options(e2e_install_tests PRIVATE ${DAROVAD_WARNINGS})
  target_link_libraries(e2e_install_tests gmock gtest_main user32 gdi32 advapi32 version shell32 shlwapi ole32 uuid crypt32)
  # Wine shows the host's root as drive Z:.
  target_compile_definitions(e2e_install_tests PRIVATE DAROVAD_E2E_PUBLISHER="Z:${E2E_PUBLISHER_DIR}")
  # The robot starts DARovad.exe from the same folder.
  add_dependencies(e2e_install_tests DARovad e2e_publisher)

  # The signed runs: the signed demo wizard (the demo key built in) against a catalogue signed
  # with the demo key, and one signed with a stranger's key made here once.
  if(TARGET DARovad_signed_demo)
    set(E2E_SIGNED_DIR ${CMAKE_BINARY_DIR}/e2e-signed-publisher)
    set(E2E_STRANGER_KEY ${CMAKE_BINARY_DIR}/e2e-keys/stranger.key)
    set(E2E_SIGNED_SCRIPT ${CMAKE_SOURCE_DIR}/tests/fixtures/publisher/make_signed_publisher.sh)
    add_custom_command(OUTPUT ${E2E_STRANGER_KEY}.pub
                       COMMAND ${CMAKE_SOURCE_DIR}/demo/make-key ${E2E_STRANGER_KEY} ${DEMO_PUBLISH}
                       DEPENDS ${CMAKE_SOURCE_DIR}/demo/make-key
                       COMMENT "Making the signed install runs' stranger key (once)")
    add_custom_command(OUTPUT ${E2E_SIGNED_DIR}/stamp
                       COMMAND bash ${E2E_SIGNED_SCRIPT} ${E2E_SIGNED_DIR} ${E2E_PUBLISHER_DIR}/www ${DEMO_KEY}
                               ${E2E_STRANGER_KEY} ${DEMO_PUBLISH}
                       DEPENDS ${E2E_SIGNED_SCRIPT} ${E2E_PUBLISHER_DIR}/stamp ${DEMO_KEY}.pub
                               ${E2E_STRANGER_KEY}.pub darovad-publish
                       COMMENT "Making the signed install runs' publisher")
    add_custom_target(e2e_signed_publisher ALL DEPENDS ${E2E_SIGNED_DIR}/stamp)
    add_dependencies(e2e_signed_publisher e2e_publisher demo_key)
    add_dependencies(e2e_install_tests DARovad_signed_demo e2e_signed_publisher)
    target_compile_definitions(e2e_install_tests PRIVATE DAROVAD_E2E_SIGNED_PUBLISHER="Z:${E2E_SIGNED_DIR}")
  endif()
  # The wizards the runs start are made as a publisher makes theirs: the stub branded by
  # darovad-publish brand (under Wine) with the demo branding, and with the demo key as well.
  if(TARGET DARovad_signed_demo)
    set(E2E_STUBS_DIR ${CMAKE_BINARY_DIR}/e2e-branded)
    set(E2E_BRAND_SCRIPT ${CMAKE_SOURCE_DIR}/tests/e2e/install/brand_stubs.sh)
    file(GLOB E2E_BRANDING_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/pictures/*)
    add_custom_command(OUTPUT ${E2E_STUBS_DIR}/DARovad.exe ${E2E_STUBS_DIR}/signed-demo/DARovad.exe
                       COMMAND bash ${E2E_BRAND_SCRIPT} ${E2E_STUBS_DIR} ${CMAKE_STRIP} ${CMAKE_SOURCE_DIR}
                               $<TARGET_FILE:DARovad> ${DEMO_KEY}.pub ${DEMO_PUBLISH}
                       DEPENDS ${E2E_BRAND_SCRIPT} ${CMAKE_SOURCE_DIR}/demo/branding.ini ${E2E_BRANDING_PICTURES}
                               ${DEMO_KEY}.pub DARovad darovad-publish
                       COMMENT "Branding the install runs' wizards from the stub")
    add_custom_target(e2e_branded_stubs ALL DEPENDS ${E2E_STUBS_DIR}/DARovad.exe ${E2E_STUBS_DIR}/signed-demo/DARovad.exe)
    add_dependencies(e2e_branded_stubs demo_key)
    add_dependencies(e2e_install_tests e2e_branded_stubs)
    target_compile_definitions(e2e_install_tests PRIVATE DAROVAD_E2E_STUBS="e2e-branded")
  endif()
  # The servers around the run, then a display and a prefix of its own inside them.
  add_test(NAME e2e-install
           COMMAND ${CMAKE_SOURCE_DIR}/tools/test-servers run ${CMAKE_BINARY_DIR}/e2e-install-servers
                   ${CMAKE_SOURCE_DIR}/tools/xvfb-wine-run $<TARGET_FILE:e2e_install_tests>)
  set_tests_properties(e2e-install PROPERTIES TIMEOUT 1500
                       ENVIRONMENT "DAROVAD_E2E_PREFIX=${CMAKE_BINARY_DIR}/wineprefix-e2e-install;DAROVAD_PEERS_PUBLISHER=${E2E_PUBLISHER_DIR}/www")
endif()
