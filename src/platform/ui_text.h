// ui_text.h: every text the wizard shows a user, by its id, in the chosen language.
//
// The texts live in resources/strings/<code>.txt; the build makes the ids
// (text/text_ids.h) and each platform's table from them. Log lines that only
// the log file gets stay in the code.
#pragma once
#include <initializer_list>
#include <string>

#include "text/text_ids.h"

// The text in the language of SelectTextLanguage, or English when that
// language lacks it, with %1 ... %9 filled from values (FillText); "" for an
// id no language has.
std::string UiText(TextId id, std::initializer_list<std::string> values = {});

// The English text whatever the language: for names that must not change
// with it (a kept log's file name).
std::string EnglishUiText(TextId id, std::initializer_list<std::string> values = {});
