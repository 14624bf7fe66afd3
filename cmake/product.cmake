# product.cmake: the product, DARovad.exe, a GUI program linked statically with its resources.
if(WIN32)
  enable_language(RC)
  # A publisher brands the wizard by pointing the build at their own string table.
  set(DAROVAD_BRANDING ${CMAKE_SOURCE_DIR}/resources/branding/demo.rc CACHE FILEPATH
      "the branding file: a string table of the texts 1 to 10")
  # ...and makes it take only catalogues they signed by naming their public key files
  # (darovad-publish keygen's output); several, ;-separated, while rotating keys.
  set(DAROVAD_PUBLISHER_KEY "" CACHE STRING
      "public key files built into DARovad.exe; with any, the catalogue must be signed by one of them")

  file(GLOB DAROVAD_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/pictures/*)
  set(DAROVAD_RESOURCES ${CMAKE_SOURCE_DIR}/resources/darovad.rc ${DAROVAD_BRANDING})
  # windres does not report the files an .rc pulls in; name them so edits rebuild it.
  set_source_files_properties(${DAROVAD_RESOURCES} PROPERTIES OBJECT_DEPENDS
      "${DAROVAD_PICTURES};${CMAKE_SOURCE_DIR}/resources/darovad.manifest;${CMAKE_SOURCE_DIR}/src/forms/resource_ids.h")

  # The product as TARGET, its file OUTPUT_DIR/DARovad.exe, carrying the public key files KEYS
  # (none: a wizard that takes any catalogue). Each key is a resource of type PUBLISHERKEY,
  # numbered from 1, written into an .rc of the build tree.
  function(darovad_product target output_dir)
    cmake_parse_arguments(PRODUCT "" "" "KEYS" ${ARGN})
    set(sources src/app/program_entry.cpp ${DAROVAD_RESOURCES})
    if(PRODUCT_KEYS)
      set(rc "/* ${target}_keys.rc: made by the build, the publisher keys ${target} carries. */\n")
      set(id 1)
      set(files)
      foreach(key IN LISTS PRODUCT_KEYS)
        get_filename_component(key "${key}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
        string(APPEND rc "${id} PUBLISHERKEY \"${key}\"\n")
        list(APPEND files ${key})
        math(EXPR id "${id} + 1")
      endforeach()
      set(keys_rc ${CMAKE_BINARY_DIR}/${target}_keys.rc)
      file(CONFIGURE OUTPUT ${keys_rc} CONTENT "${rc}" @ONLY)
      set_source_files_properties(${keys_rc} PROPERTIES OBJECT_DEPENDS "${files}")
      list(APPEND sources ${keys_rc})
    endif()
    add_executable(${target} WIN32 ${sources})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME DARovad RUNTIME_OUTPUT_DIRECTORY ${output_dir})
    target_include_directories(${target} PRIVATE src resources)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${DAROVAD_WARNINGS}>)
    target_link_libraries(${target} PRIVATE darovad_core)
    target_link_options(${target} PRIVATE -mwindows)
  endfunction()

  darovad_product(DARovad ${CMAKE_BINARY_DIR} KEYS ${DAROVAD_PUBLISHER_KEY})
endif()
