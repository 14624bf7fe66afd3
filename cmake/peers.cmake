# peers.cmake: the transfer engine against real peers (nginx, tinyproxy on 127.0.0.1), natively and under Wine.
# tools/test-servers starts the servers for the run and stops them on every path.

# A test program against the real peers: its sources with the tree's bodies of
# the test world, the test servers (tests/support/test_servers.h) and the
# listener that servers on a thread of the test stand on.
function(darovad_peer_test_program target)
  if(WIN32)
    add_executable(${target} ${ARGN} tests/win32/test_world_win32.cpp tests/win32/test_servers_win32.cpp
                   tests/support/test_servers_folder.cpp tests/win32/test_listener_win32.cpp)
    target_link_libraries(${target} psapi)
  else()
    add_executable(${target} ${ARGN} tests/support/test_world_posix.cpp tests/support/test_servers_posix.cpp
                   tests/support/test_servers_folder.cpp tests/support/test_listener_posix.cpp)
  endif()
  target_include_directories(${target} PRIVATE tests)
  target_compile_options(${target} PRIVATE ${DAROVAD_WARNINGS})
  target_link_libraries(${target} darovad_core gmock gtest_main)
endfunction()

file(GLOB PEER_TEST_SOURCES CONFIGURE_DEPENDS tests/peers/*.cpp)
if(PEER_TEST_SOURCES)
  set(PEERS_DIR ${CMAKE_BINARY_DIR}/peers)
  darovad_peer_test_program(peer_tests ${PEER_TEST_SOURCES})
  if(WIN32)
    # The window is real under Wine: a display and a prefix of its own, so that
    # this runs beside the other Wine tests.
    add_test(NAME peers COMMAND ${CMAKE_SOURCE_DIR}/tools/test-servers run ${PEERS_DIR}
             ${CMAKE_SOURCE_DIR}/tools/xvfb-wine-run $<TARGET_FILE:peer_tests>)
    set_tests_properties(peers PROPERTIES TIMEOUT 600
                         ENVIRONMENT DAROVAD_E2E_PREFIX=${CMAKE_BINARY_DIR}/wineprefix-peers)
  else()
    add_test(NAME peers COMMAND ${CMAKE_SOURCE_DIR}/tools/test-servers run ${PEERS_DIR}
             $<TARGET_FILE:peer_tests>)
    set_tests_properties(peers PROPERTIES TIMEOUT 300)
  endif()
endif()
