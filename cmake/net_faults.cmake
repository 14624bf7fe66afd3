# net_faults.cmake: the transfer engine against nginx through a slow, lossy link in network namespaces, broken mid-body, natively and under Wine.
# tools/net-faults makes the namespaces, the link and the servers for the run and removes them on every path.
file(GLOB NET_FAULT_TEST_SOURCES CONFIGURE_DEPENDS tests/net_faults/*.cpp)
if(NET_FAULT_TEST_SOURCES)
  set(NET_FAULTS_DIR ${CMAKE_BINARY_DIR}/net-faults)
  if(WIN32)
    add_executable(net_fault_tests ${NET_FAULT_TEST_SOURCES}
                   tests/win32/test_world_win32.cpp tests/win32/test_servers_win32.cpp)
  else()
    add_executable(net_fault_tests ${NET_FAULT_TEST_SOURCES}
                   tests/support/test_world_posix.cpp tests/support/test_servers_posix.cpp)
  endif()
  target_include_directories(net_fault_tests PRIVATE tests)
  target_compile_options(net_fault_tests PRIVATE ${DAROVAD_WARNINGS})
  target_link_libraries(net_fault_tests darovad_core gmock gtest_main)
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
