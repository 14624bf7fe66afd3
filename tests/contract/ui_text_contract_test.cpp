// ui_text_contract_test.cpp: the texts by id, natively from the build's table and under Wine from the exe's string tables, in each language.
#include "platform/ui_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_language.h"

namespace {

class UiTextContract : public ::testing::Test {
 protected:
  void TearDown() override { SelectTextLanguage(0); }
};

TEST_F(UiTextContract, EnglishComesByteForByteAndFilled) {
  SelectTextLanguage(BuiltInLanguageIndex("EN"));
  EXPECT_EQ(UiText(IDS_SETUP_CAPTION, {"Brightwater Software"}), "Brightwater Software Setup");
  EXPECT_EQ(UiText(IDS_ABOUT_NAME, {"DARovad", "1.2.3"}), "DARovad v1.2.3");
  EXPECT_EQ(UiText(IDS_START_HINT), "Click \"Next\" to start.");
  EXPECT_EQ(UiText(IDS_ABOUT_MAIL, {"a@b"}), "E-mail:  a@b");
  EXPECT_EQ(UiText(IDS_FINAL_RESTART), "\r\n\r\nRestart your computer to complete the installation.");
  EXPECT_EQ(UiText(IDS_CANCELED_MESSAGE).substr(0, 92),
            "The wizard was interrupted before the selected programs could be completely installed.\r\n\r\nTo");
}

TEST_F(UiTextContract, EveryLanguageHasEveryText) {
  EXPECT_STREQ(kBuiltInLanguages[0].code, "en");
  EXPECT_EQ(kBuiltInLanguages[0].windowsLanguage, 0x0409);
  for (int language = 0; language < kBuiltInLanguageCount; ++language) {
    for (int id = kFirstTextId; id < kFirstTextId + kTextCount; ++id) {
      SCOPED_TRACE(std::string(kBuiltInLanguages[language].code) + " " + std::to_string(id));
      EXPECT_FALSE(TextPattern(language, id).empty());
    }
  }
  EXPECT_EQ(TextPattern(0, kFirstTextId - 1), "");
  EXPECT_EQ(TextPattern(0, kFirstTextId + kTextCount), "");
  EXPECT_EQ(TextPattern(kBuiltInLanguageCount, kFirstTextId), "");
  EXPECT_EQ(TextPattern(-1, kFirstTextId), "");
}

// Each text marked, accented in Windows-1252, longer, its placeholders kept:
// a text left in the code shows at once among them.
TEST_F(UiTextContract, ThePseudoLanguageMarksEveryText) {
  int pseudo = BuiltInLanguageIndex("qps");
  ASSERT_GT(pseudo, 0);
  SelectTextLanguage(pseudo);
  EXPECT_EQ(SelectedTextLanguage(), pseudo);
  for (int id = kFirstTextId; id < kFirstTextId + kTextCount; ++id) {
    std::string english = TextPattern(0, id), text = TextPattern(pseudo, id);
    SCOPED_TRACE(english);
    EXPECT_EQ(text.compare(0, 5, "[!!! "), 0);
    EXPECT_EQ(text.substr(text.size() - 5), " !!!]");
    EXPECT_GE(text.size(), english.size() + english.size() / 3 + 10);
    for (const char* placeholder : {"%1", "%2", "%%"})
      EXPECT_EQ(english.find(placeholder) == std::string::npos, text.find(placeholder) == std::string::npos);
  }
  EXPECT_EQ(UiText(IDS_SETUP_CAPTION, {"Brightwater"}), "[!!! Brightwater S\xE9t\xFCp ~~ !!!]");
  EXPECT_EQ(UiText(IDS_CANCEL_BUTTON), "[!!! \xC7\xE5\xF1\xE7\xE9l ~~ !!!]");
  EXPECT_EQ(EnglishUiText(IDS_SETUP_CAPTION, {"Brightwater"}), "Brightwater Setup");
  // Out of range chooses English again.
  SelectTextLanguage(kBuiltInLanguageCount);
  EXPECT_EQ(UiText(IDS_CANCEL_BUTTON), "Cancel");
}

}  // namespace
