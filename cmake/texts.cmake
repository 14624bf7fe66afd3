# texts.cmake: the wizard's texts, made from resources/strings/<code>.txt by tools/make-texts.
# English first; the build fails when another language lacks a text or its placeholders.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB DAROVAD_LANGUAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/strings/*.txt)
list(REMOVE_ITEM DAROVAD_LANGUAGE_FILES ${CMAKE_SOURCE_DIR}/resources/strings/en.txt)
list(SORT DAROVAD_LANGUAGE_FILES)
set(DAROVAD_TEXTS_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${DAROVAD_TEXTS_DIR}/text/text_ids.h ${DAROVAD_TEXTS_DIR}/text_languages.cpp
         ${DAROVAD_TEXTS_DIR}/darovad_texts.rc ${DAROVAD_TEXTS_DIR}/text_tables_posix.cpp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make-texts ${DAROVAD_TEXTS_DIR}
          ${CMAKE_SOURCE_DIR}/resources/strings/en.txt ${DAROVAD_LANGUAGE_FILES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-texts ${CMAKE_SOURCE_DIR}/resources/strings/en.txt ${DAROVAD_LANGUAGE_FILES}
  COMMENT "Making the wizard's texts from resources/strings/")
set(DAROVAD_TEXT_SOURCES ${DAROVAD_TEXTS_DIR}/text/text_ids.h ${DAROVAD_TEXTS_DIR}/text_languages.cpp)
if(WIN32)
  enable_language(RC)
  # Resources reach an exe only as its own sources: each program that links the core gets them.
  set(DAROVAD_TEXTS_RC ${DAROVAD_TEXTS_DIR}/darovad_texts.rc)
else()
  list(APPEND DAROVAD_TEXT_SOURCES ${DAROVAD_TEXTS_DIR}/text_tables_posix.cpp)
endif()
