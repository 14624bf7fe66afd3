# fuzz.cmake: libFuzzer targets (native tree, clang only); ctest runs each for a
# few seconds so that every test run keeps them alive.
if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT DAROVAD_SANITIZE)
  return()
endif()

set(DAROVAD_FUZZ_SECONDS 5 CACHE STRING "seconds each fuzz target runs under ctest")
# The core again, with the coverage that guides libFuzzer.
darovad_core_library(darovad_core_fuzz)
# Optimised as fuzzers are built: the tree's default is no optimisation at
# all, which costs a fuzzer most of its executions.
set(DAROVAD_FUZZ_OPTIMIZE -O2)
target_compile_options(darovad_core_fuzz PRIVATE -fsanitize=fuzzer-no-link ${DAROVAD_FUZZ_OPTIMIZE})
# The posix world's files in memory are the targets' disk, not code under
# test: uninstrumented, its map lookups give libFuzzer no false leads and cost
# no tracing.
set_source_files_properties(src/platform/posix/host_files_posix.cpp PROPERTIES COMPILE_OPTIONS
                            -fno-sanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table)

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS fuzz/*_fuzz.cpp)
foreach(src ${FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE ${DAROVAD_WARNINGS} -fsanitize=fuzzer ${DAROVAD_FUZZ_OPTIMIZE})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} darovad_core_fuzz)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${DAROVAD_FUZZ_SECONDS} -timeout=5 -rss_limit_mb=2048
                   ${corpus} ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endforeach()
