# dependencies.cmake: zlib, minizip, libcrypto (native) and GoogleTest for the tree being built.
# Everything comes from Debian: packages natively, minizip's source package
# compiled here for the Windows target.

add_library(darovad_zlib INTERFACE)
add_library(darovad_minizip INTERFACE)

if(WIN32)
  find_library(MINGW_ZLIB NAMES libz.a z REQUIRED)
  target_link_libraries(darovad_zlib INTERFACE ${MINGW_ZLIB})
  set(MINIZIP_SRC ${CMAKE_BINARY_DIR}/minizip-src)
  if(NOT EXISTS ${MINIZIP_SRC}/unzip.c)
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/fetch-minizip ${MINIZIP_SRC}
                    RESULT_VARIABLE fetch_result)
    if(NOT fetch_result EQUAL 0)
      message(FATAL_ERROR "could not unpack Debian's minizip source package")
    endif()
  endif()
  add_library(minizip_win32 STATIC ${MINIZIP_SRC}/unzip.c ${MINIZIP_SRC}/ioapi.c)
  target_include_directories(minizip_win32 SYSTEM PUBLIC ${MINIZIP_SRC})
  target_compile_definitions(minizip_win32 PUBLIC NOCRYPT)
  target_compile_options(minizip_win32 PRIVATE -w)
  target_link_libraries(minizip_win32 PUBLIC ${MINGW_ZLIB})
  target_link_libraries(darovad_minizip INTERFACE minizip_win32)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
  target_link_libraries(darovad_minizip INTERFACE PkgConfig::MINIZIP)
  target_link_libraries(darovad_zlib INTERFACE PkgConfig::ZLIB)
  # Hashes and signatures natively; the Windows build takes them from CNG.
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
endif()

# GoogleTest from Debian's googletest sources, built for this tree's target.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
