// language_choice.h: which built-in language the wizard speaks, and the log line that says why.
#pragma once
#include <string>
#include <vector>

struct LanguageChoice {
  int index;        // in kBuiltInLanguages; 0, English, when nothing better is built in
  std::string why;  // "Language: en (/lang=de is not built in)"
};

// The language asked for with /lang= (ISO 639-1, or qps), else the user's
// interface language, else English; an empty code is one not given. A code
// that is not built in gives English, and the line says so.
LanguageChoice ChooseLanguage(const std::string& asked, const std::string& user);

// Chooses from the words of the command line (its last /lang=, also on a
// line that is wrong elsewhere, so that the box saying so speaks it) and
// UserInterfaceLanguage, selects it for every text, and gives the choice.
LanguageChoice SelectLanguageOf(const std::vector<std::string>& words);
