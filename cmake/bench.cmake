# bench.cmake: benchmarks, built in both trees and run by tools/bench, never by ctest.
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS bench/*_bench.cpp)
foreach(src ${BENCH_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE ${DAROVAD_WARNINGS})
  target_link_libraries(${name} darovad_core)
endforeach()
