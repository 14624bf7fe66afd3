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
# The standard library's functions get no coverage (fuzz/coverage_ignore.txt
# says why). The list's digest rides in the flags, so that a change to it
# reconfigures and rebuilds the targets: the compiler reads it unseen by ninja.
set(DAROVAD_FUZZ_IGNORE ${CMAKE_SOURCE_DIR}/fuzz/coverage_ignore.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DAROVAD_FUZZ_IGNORE})
file(SHA1 ${DAROVAD_FUZZ_IGNORE} DAROVAD_FUZZ_IGNORE_DIGEST)
set(DAROVAD_FUZZ_COVERAGE -fsanitize-coverage-ignorelist=${DAROVAD_FUZZ_IGNORE}
                          -DDAROVAD_COVERAGE_IGNORE_DIGEST=${DAROVAD_FUZZ_IGNORE_DIGEST})
target_compile_options(darovad_core_fuzz PRIVATE -fsanitize=fuzzer-no-link ${DAROVAD_FUZZ_COVERAGE} ${DAROVAD_FUZZ_OPTIMIZE})
# The posix world (its path mapping, its files in memory, its registry) and
# its window host are the targets' machine, not code under test: uninstrumented,
# they give libFuzzer no false leads and cost no tracing. The sanitizers still
# check them. The world's registry file reader is the one part a target tests
# (registry_file_fuzz), and keeps its coverage: without it that target ran blind.
file(GLOB DAROVAD_POSIX_WORLD_SOURCES src/platform/posix/*.cpp src/host/posix/*.cpp)
list(REMOVE_ITEM DAROVAD_POSIX_WORLD_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/posix/registry_file_posix.cpp)
set_source_files_properties(${DAROVAD_POSIX_WORLD_SOURCES} PROPERTIES COMPILE_OPTIONS
                            -fno-sanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table)

# Seeds made in the build tree: the zip walk's are the zip tool's test
# archives (cmake/zip_fixtures.cmake) behind a few options bytes.
set(FUZZ_BUILT_SEEDS ${CMAKE_BINARY_DIR}/fuzz-seeds)
add_custom_command(OUTPUT ${FUZZ_BUILT_SEEDS}/zip_walk_fuzz.stamp
                   COMMAND bash ${CMAKE_SOURCE_DIR}/fuzz/make_zip_seeds.sh ${CMAKE_BINARY_DIR}/zip-fixtures
                           ${FUZZ_BUILT_SEEDS}/zip_walk_fuzz
                   COMMAND ${CMAKE_COMMAND} -E touch ${FUZZ_BUILT_SEEDS}/zip_walk_fuzz.stamp
                   DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/make_zip_seeds.sh ${CMAKE_BINARY_DIR}/zip-fixtures/stamp
                   COMMENT "Making the zip walk's fuzz seeds")
add_custom_target(zip_walk_seeds ALL DEPENDS ${FUZZ_BUILT_SEEDS}/zip_walk_fuzz.stamp)

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS fuzz/*_fuzz.cpp)
foreach(src ${FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE ${DAROVAD_WARNINGS} -fsanitize=fuzzer ${DAROVAD_FUZZ_COVERAGE} ${DAROVAD_FUZZ_OPTIMIZE})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} darovad_core_fuzz)
  # The tests' small helpers (a digest's hex text) serve the targets' checks too.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  # tools/fuzz finds the same seed folders: fuzz/seeds/<name> and <build>/fuzz-seeds/<name>.
  set(seeds)
  if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name})
    list(APPEND seeds ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name})
  endif()
  # The resource reader and writer are the publisher's tool's, outside the core.
  if(name STREQUAL "pe_resources_fuzz")
    file(GLOB pe_sources CONFIGURE_DEPENDS src/publish/pe_*.cpp)
    target_sources(${name} PRIVATE ${pe_sources})
  endif()
  # So are the branding's readers, with the catalogue's line reader they stand on.
  if(name STREQUAL "branding_readers_fuzz")
    foreach(part branding_file branding_text_checks catalogue_lines utf16_text bitmap_file icon_file
                 version_resource string_table)
      target_sources(${name} PRIVATE src/publish/${part}.cpp)
    endforeach()
  endif()
  if(name STREQUAL "zip_walk_fuzz")
    add_dependencies(${name} zip_walk_seeds)
    list(APPEND seeds ${FUZZ_BUILT_SEEDS}/${name})
  endif()
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${DAROVAD_FUZZ_SECONDS} -timeout=5 -rss_limit_mb=2048
                   ${corpus} ${seeds})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endforeach()
