// language_choice_test.cpp: /lang=, the user's language or English, the log line's why, and the placeholders' filling.
#include "app/language_choice.h"

#include <gtest/gtest.h>

#include "platform/text_language.h"
#include "platform/ui_text.h"
#include "text/fill_text.h"

namespace {

TEST(LanguageChoiceTest, AskedThenUserThenEnglish) {
  const int pseudo = BuiltInLanguageIndex("qps");
  struct Case {
    std::string asked, user;
    int index;
    std::string why;
  } cases[] = {
      {"qps", "en", pseudo, "Language: qps (/lang=qps)"},
      {"QPS", "", pseudo, "Language: qps (/lang=QPS)"},
      {"en", "qps", 0, "Language: en (/lang=en)"},
      {"de", "qps", 0, "Language: en (/lang=de is not built in)"},
      {"", "qps", pseudo, "Language: qps (the user's interface language)"},
      {"", "en", 0, "Language: en (the user's interface language)"},
      {"", "fr", 0, "Language: en (the user's interface language, fr, is not built in)"},
      {"", "", 0, "Language: en (the user's interface language is not known)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked + "|" + c.user);
    LanguageChoice choice = ChooseLanguage(c.asked, c.user);
    EXPECT_EQ(choice.index, c.index);
    EXPECT_EQ(choice.why, c.why);
  }
}

TEST(LanguageChoiceTest, TheLastLangOfTheLineWinsOverTheUsers) {
  setenv("DAROVAD_UI_LANGUAGE", "qps", 1);
  EXPECT_EQ(SelectLanguageOf({"/quiet"}).why, "Language: qps (the user's interface language)");
  EXPECT_EQ(UiText(IDS_CANCEL_BUTTON).compare(0, 5, "[!!! "), 0);
  EXPECT_EQ(SelectLanguageOf({"/lang=qps", "-LANG=en"}).why, "Language: en (/lang=en)");
  EXPECT_EQ(UiText(IDS_CANCEL_BUTTON), "Cancel");
  unsetenv("DAROVAD_UI_LANGUAGE");
  EXPECT_EQ(SelectLanguageOf({}).why, "Language: en (the user's interface language is not known)");
}

TEST(FillTextTest, NumberedPlaceholders) {
  struct Case {
    std::string pattern, filled;
  } cases[] = {
      {"%1 Setup", "one Setup"},
      {"%2 before %1", "two before one"},
      {"%1%1", "oneone"},
      {"100%% of %1", "100% of one"},
      {"%%1 stays", "%1 stays"},
      {"%3 is missing", " is missing"},
      {"a % b %x %", "a % b %x %"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FillText(c.pattern, {"one", "two"}), c.filled);
  }
  // A value is never read again: its own placeholders stay as they are.
  EXPECT_EQ(FillText("%1 and %2", {"%2", "x"}), "%2 and x");
}

}  // namespace
