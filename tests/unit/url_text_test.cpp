// url_text_test.cpp: host and path parts of URLs, and escaping in both directions.
#include "transfer/url_text.h"

#include <gtest/gtest.h>

namespace {

// Checks the URL helpers with tables of input and expected text: splitting a URL into host and
// path, escaping, unescaping and recognising a hex pair. Each table is looped over with the input
// as trace, so a failure names its row. Strings holding a zero byte are built with an explicit
// length, since a plain literal would end there.
struct TextCase {
  std::string input;
  std::string expected;
};

TEST(UrlHostPart, IsTheTextBeforeTheFirstSlashAfterTheScheme) {
  const TextCase cases[] = {
      {"http://h:81/d/f.zip", "h:81"},
      {"http://h", "h"},
      {"h", "h"},
      {"http://h\\d\\f.zip", "h"},
      {"http:\\\\h\\d", "h"},  // backslashes count as slashes, also in the scheme marker
      {"any+scheme://h/x", "h"},
      {"http://h/a://b", "h"},
      {"/d/f.zip", ""},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(UrlHostPart(c.input), c.expected);
  }
}

// A URL without a path gives "/", even when it is empty, and backslashes come out as forward
// slashes.
TEST(UrlPathPart, RunsFromTheFirstSlashWithTheQuery) {
  const TextCase cases[] = {
      {"http://h:81/d/f.zip?x=1", "/d/f.zip?x=1"},
      {"http://h", "/"},
      {"http://h\\d\\f.zip", "/d/f.zip"},
      {"http://h/", "/"},
      {"/x", "/x"},
      {"h/a://b/c", "/c"},  // the first "://" wherever it stands
      {"", "/"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(UrlPathPart(c.input), c.expected);
  }
}

TEST(UrlEncode, EscapesUnsafeCharactersOnce) {
  const TextCase cases[] = {
      {"/a b/c%20d%zz", "/a%20b/c%20d%25zz"},
      {"~'\\\n\xE9", "%7E%27%5C%0A%E9"},
      {"<>\"#{}|\\^~[]'", "%3C%3E%22%23%7B%7D%7C%5C%5E%7E%5B%5D%27"},
      {std::string("\0\x1F \x7F\x80\xFF", 6), "%00%1F%20%7F%80%FF"},
      {"azAZ09/:?&=+-._!$()*,;@`", "azAZ09/:?&=+-._!$()*,;@`"},
      {"%", "%25"},
      {"%4", "%254"},
      {"%%41", "%25%41"},
      {"%4a%4A", "%4a%4A"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(UrlEncode(c.input), c.expected);
    // Encoding the result again must change nothing, because a percent sign followed by two hex
    // digits is kept: "%zz" becomes "%25zz", and its "%25" is then left alone.
    EXPECT_EQ(UrlEncode(c.expected), c.expected);
  }
}

// Decoded text is not scanned again: in "%2541" the "%25" becomes "%" and the "41" after it stays,
// giving "%41" and not "A". Incomplete escapes and plus signs pass through unchanged.
TEST(UrlDecode, ReplacesEachEscapeOnce) {
  const TextCase cases[] = {
      {"%41%2541%4", "A%41%4"},
      {"100%", "100%"},
      {"%4a%4A", "JJ"},
      {"%zz%", "%zz%"},
      {"%%41", "%A"},
      {"%00%ff", std::string("\0\xFF", 2)},
      {"a+b", "a+b"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(UrlDecode(c.input), c.expected);
  }
}

TEST(IsHexPair, ExactlyTwoHexDigitsOfEitherCase) {
  for (const char* text : {"00", "0F", "af", "Ab", "99"}) EXPECT_TRUE(IsHexPair(text)) << text;
  // Length counts as well as digits, so "123" fails although it starts with a valid pair.
  for (const char* text : {"", "1", "123", "g0", "0g", " 1", "%4"}) EXPECT_FALSE(IsHexPair(text)) << text;
}

}  // namespace
