# net_faults.cmake: the transfer engine against nginx through a slow, lossy link in network namespaces, broken mid-body, natively and under Wine.
# tools/net-faults makes the namespaces, the link and the servers for the run and removes them on every path.
file(GLOB NET_FAULT_TEST_SOURCES CONFIGURE_DEPENDS tests/net_faults/*.cpp)
if(NET_FAULT_TEST_SOURCES)
  set(NET_FAULTS_DIR ${CMAKE_BINARY_DIR}/net-faults)
  darovad_peer_test_program(net_fault_tests ${NET_FAULT_TEST_SOURCES})
  if(WIN32)
    # Wine, its display and its prefix run inside the client's namespace.
    add_test(NAME net-faults COMMAND ${CMAKE_SOURCE_DIR}/tools/net-faults run ${NET_FAULTS_DIR}
             ${CMAKE_SOURCE_DIR}/tools/xvfb-wine-run $<TARGET_FILE:net_fault_tests>)
    set_tests_properties(net-faults PROPERTIES TIMEOUT 600
                         ENVIRONMENT DAROVAD_E2E_PREFIX=${CMAKE_BINARY_DIR}/wineprefix-net-faults)
  else()
    add_test(NAME net-faults COMMAND ${CMAKE_SOURCE_DIR}/tools/net-faults run ${NET_FAULTS_DIR}
             $<TARGET_FILE:net_fault_tests>)
    set_tests_properties(net-faults PROPERTIES TIMEOUT 600)
  endif()
endif()
