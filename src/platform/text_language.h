// text_language.h: the languages the wizard's texts are built in, the one chosen, and the user's own.
//
// The texts themselves are read through ui_text.h; this is the choice behind
// it and what the platform bodies serve it from.
#pragma once
#include <cstdint>
#include <string>

// A language built in: its ISO 639-1 code ("en"; the pseudo-language is
// "qps") and its Windows language id (0x0409), the string table's LANGUAGE.
struct BuiltInLanguage {
  const char* code;
  uint16_t windowsLanguage;
};

// Made by the build from resources/strings/: English first, the
// pseudo-language last.
extern const BuiltInLanguage kBuiltInLanguages[];
extern const int kBuiltInLanguageCount;

// The index in kBuiltInLanguages of a code, matched without regard to case;
// -1 when it is not built in.
int BuiltInLanguageIndex(const std::string& code);

// Texts come in this language from now on; an index out of range chooses
// English. Until a choice, English.
void SelectTextLanguage(int index);
int SelectedTextLanguage();

// The text id's pattern in the built-in language of that index, placeholders
// unfilled, in the ANSI code page; "" when that language lacks it.
std::string TextPattern(int language, int id);

// The code of the user's interface language ("de"); "" when it cannot be
// told. Windows: GetUserDefaultUILanguage; posix: DAROVAD_UI_LANGUAGE.
std::string UserInterfaceLanguage();
