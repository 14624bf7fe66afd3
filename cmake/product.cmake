# product.cmake: the product, DARovad.exe, a GUI program linked statically with its resources.
if(WIN32)
  enable_language(RC)
  # A publisher brands the wizard by pointing the build at their own string table.
  set(DAROVAD_BRANDING ${CMAKE_SOURCE_DIR}/resources/branding/demo.rc CACHE FILEPATH
      "the branding file: a string table of the texts 1 to 10")

  file(GLOB DAROVAD_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/pictures/*)
  set(DAROVAD_RESOURCES ${CMAKE_SOURCE_DIR}/resources/darovad.rc ${DAROVAD_BRANDING})
  # windres does not report the files an .rc pulls in; name them so edits rebuild it.
  set_source_files_properties(${DAROVAD_RESOURCES} PROPERTIES OBJECT_DEPENDS
      "${DAROVAD_PICTURES};${CMAKE_SOURCE_DIR}/resources/darovad.manifest;${CMAKE_SOURCE_DIR}/src/forms/resource_ids.h")

  add_executable(DARovad WIN32 src/app/program_entry.cpp ${DAROVAD_RESOURCES})
  target_include_directories(DARovad PRIVATE src resources)
  target_compile_options(DARovad PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${DAROVAD_WARNINGS}>)
  target_link_libraries(DARovad PRIVATE darovad_core)
  target_link_options(DARovad PRIVATE -mwindows)
endif()
