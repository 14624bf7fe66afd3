// ui_text.cpp: a text by its id in the chosen language, English when that one lacks it, filled.
#include "platform/ui_text.h"

#include "platform/text_language.h"
#include "text/fill_text.h"
#include "text/text_helpers.h"

namespace {

int selected = 0;

}  // namespace

int BuiltInLanguageIndex(const std::string& code) {
  for (int i = 0; i < kBuiltInLanguageCount; ++i) {
    if (EqualNoCase(code, kBuiltInLanguages[i].code)) return i;
  }
  return -1;
}

void SelectTextLanguage(int index) { selected = index >= 0 && index < kBuiltInLanguageCount ? index : 0; }

int SelectedTextLanguage() { return selected; }

std::string UiText(TextId id, std::initializer_list<std::string> values) {
  std::string pattern = TextPattern(selected, id);
  if (pattern.empty() && selected != 0) pattern = TextPattern(0, id);
  return FillText(pattern, values);
}

std::string EnglishUiText(TextId id, std::initializer_list<std::string> values) {
  return FillText(TextPattern(0, id), values);
}
