// text_helpers_test.cpp: trimming, ASCII case and affix tests on single-byte texts.
#include "text/text_helpers.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(TextHelpers, TrimBlanksAndSpaces) {
  struct Case {
    std::string text, blanksTrimmed, spacesTrimmed;
  } cases[] = {
      {"", "", ""},
      {" \t ", "", "\t"},
      {"  a b  ", "a b", "a b"},
      {"\ta\t", "a", "\ta\t"},
      {" \r\n x\r\n", "\r\n x\r\n", "\r\n x\r\n"},  // CR and LF are no blanks
      {" a\0b "s, "a\0b"s, "a\0b"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    EXPECT_EQ(TrimBlanks(c.text), c.blanksTrimmed);
    EXPECT_EQ(TrimSpaces(c.text), c.spacesTrimmed);
  }
}

TEST(TextHelpers, CaseIsAsciiOnly) {
  EXPECT_EQ(LowerCase("MiXeD 1@[Z]\xC9"), "mixed 1@[z]\xC9");
  EXPECT_EQ(UpperCase("MiXeD 1`{z}\xE9"), "MIXED 1`{Z}\xE9");
  EXPECT_TRUE(EqualNoCase("Program0", "PROGRAM0"));
  EXPECT_TRUE(EqualNoCase("", ""));
  EXPECT_FALSE(EqualNoCase("Name", "Names"));
  EXPECT_FALSE(EqualNoCase("\xC9", "\xE9"));
  // '@' and '`' sit next to the letters; a sloppy bit trick would equate them with letters.
  EXPECT_FALSE(EqualNoCase("@", "`"));
  EXPECT_FALSE(EqualNoCase("[", "{"));
}

TEST(TextHelpers, AffixesAndTrailingBackslash) {
  EXPECT_TRUE(StartsWith("/files/a.zip", "/"));
  EXPECT_TRUE(StartsWith("abc", ""));
  EXPECT_FALSE(StartsWith("ab", "abc"));
  EXPECT_FALSE(StartsWith("Abc", "a"));
  EXPECT_TRUE(EndsWith("C:\\x\\", "\\"));
  EXPECT_FALSE(EndsWith("c", "abc"));
  EXPECT_EQ(WithTrailingBackslash("C:\\x"), "C:\\x\\");
  EXPECT_EQ(WithTrailingBackslash("C:\\x\\"), "C:\\x\\");
  EXPECT_EQ(WithTrailingBackslash(""), "\\");
}

TEST(TextHelpers, AllDigitsNeedsOneDigitAndNothingElse) {
  EXPECT_TRUE(AllDigits("0"));
  EXPECT_TRUE(AllDigits("0123456789"));
  EXPECT_FALSE(AllDigits(""));
  EXPECT_FALSE(AllDigits("12a"));
  EXPECT_FALSE(AllDigits(" 1"));
  EXPECT_FALSE(AllDigits("-1"));
}
