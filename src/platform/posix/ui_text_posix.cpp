// ui_text_posix.cpp: the texts from the build's table, and the user's language from the environment.
#include <cstdlib>

#include "platform/posix/posix_text_tables.h"
#include "platform/text_language.h"
#include "text/text_ids.h"

std::string TextPattern(int language, int id) {
  if (language < 0 || language >= kBuiltInLanguageCount || id < kFirstTextId || id >= kFirstTextId + kTextCount)
    return std::string();
  const char* text = kPosixTextTables[language][id - kFirstTextId];
  return text != nullptr ? text : std::string();
}

std::string UserInterfaceLanguage() {
  const char* code = std::getenv("DAROVAD_UI_LANGUAGE");
  return code != nullptr ? code : std::string();
}
