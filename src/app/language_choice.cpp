// language_choice.cpp: /lang=, the user's interface language or English, chosen once at the start.
#include "app/language_choice.h"

#include "platform/text_language.h"
#include "text/text_helpers.h"

namespace {

LanguageChoice Chosen(int index, const std::string& why) {
  return LanguageChoice{index, std::string("Language: ") + kBuiltInLanguages[index].code + " (" + why + ")"};
}

}  // namespace

LanguageChoice ChooseLanguage(const std::string& asked, const std::string& user) {
  if (!asked.empty()) {
    int index = BuiltInLanguageIndex(asked);
    return index >= 0 ? Chosen(index, "/lang=" + asked) : Chosen(0, "/lang=" + asked + " is not built in");
  }
  if (user.empty()) return Chosen(0, "the user's interface language is not known");
  int index = BuiltInLanguageIndex(user);
  return index >= 0 ? Chosen(index, "the user's interface language")
                    : Chosen(0, "the user's interface language, " + user + ", is not built in");
}

LanguageChoice SelectLanguageOf(const std::vector<std::string>& words) {
  std::string asked;
  for (const std::string& word : words) {
    std::string lower = LowerCase(word);
    if (lower.compare(0, 6, "/lang=") == 0 || lower.compare(0, 6, "-lang=") == 0) asked = word.substr(6);
  }
  LanguageChoice choice = ChooseLanguage(asked, asked.empty() ? UserInterfaceLanguage() : std::string());
  SelectTextLanguage(choice.index);
  return choice;
}
