# release_build.cmake: what a release tree (tools/release) builds differently: stripped, the Linux tool
# static, and the same bytes from any folder on any day.
option(DAROVAD_RELEASE_BUILD "a release tree: stripped programs, a static Linux tool, reproducible bytes" OFF)
if(DAROVAD_RELEASE_BUILD)
  # The tree's folders would reach the programs through __FILE__ (asserts, in
  # minizip too, which is compiled in the tree) and debug data. The tree lies
  # in the source folder, so its map comes last: both compilers let the last
  # matching one win.
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
  add_link_options(-s)
  if(WIN32)
    # ld would write the link's time into the PE header.
    add_link_options(-Wl,--no-insert-timestamp)
  else()
    # A Linux tool that runs on any x86-64 system: no libraries of ours to install.
    add_link_options(-static)
    set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
    set(OPENSSL_USE_STATIC_LIBS TRUE)
  endif()
endif()
