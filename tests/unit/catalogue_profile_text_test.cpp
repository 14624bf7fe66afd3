// catalogue_profile_text_test.cpp: how profile texts split into sections, keys and values.
#include "catalogue/profile_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Stands for a null lookup result, which keeps an absent key apart from one whose value is empty:
// "Version=" gives "", while no Version line at all gives this text.
const char kMissing[] = "<missing>";

// Parses the text afresh for each lookup, so no state passes between rows. The found view is
// copied into a string of its own before the local profile is destroyed at the return.
std::string Lookup(const std::string& text, const std::string& section, const std::string& key) {
  ProfileText profile = ParseProfileText(text);
  const std::string_view* value = FindProfileValue(profile, section, key);
  return value ? std::string(*value) : kMissing;
}

}  // namespace

// Each row is one small text, one lookup and the value that must come back. In
// "[Main]\nSetValue=a=b==c\n" the line splits at its first =, so the key is SetValue and the value
// a=b==c. Rows with a NUL inside use the s suffix, because a plain literal turned into a string
// would stop at that NUL.
TEST(ProfileText, ParsingRules) {
  struct Case {
    const char* what;
    std::string text, section, key, expected;
  } cases[] = {
      {"plain entry", "[Main]\nCount=2\n", "Main", "Count", "2"},
      {"names ignore case", "[editor]\nNAME=Text Editor\n", "Editor", "Name", "Text Editor"},
      {"lookup names ignore case", "[Editor]\nName=x\n", "EDITOR", "name", "x"},
      {"blanks around names and value", " \t[ Main ]\t\n\t Count \t= \t 2 \t\n", "Main", "Count", "2"},
      {"lookup names are trimmed", "[Main]\nCount=2\n", " Main\t", " Count ", "2"},
      {"inner blanks kept", "[Main]\nName =  Text   Editor \n", "Main", "Name", "Text   Editor"},
      {"value after the first =", "[Main]\nSetValue=a=b==c\n", "Main", "SetValue", "a=b==c"},
      {"empty value", "[Main]\nVersion=\n", "Main", "Version", ""},
      {"blank value", "[Main]\nVersion=  \t \n", "Main", "Version", ""},
      {"first key wins", "[Main]\nCount=1\ncount=2\n", "Main", "Count", "1"},
      {"first key wins even when empty", "[Main]\nCount=\nCount=2\n", "Main", "Count", ""},
      {"repeated section ignored", "[Main]\nCount=1\n[MAIN]\nCount=2\nHost=h\n", "Main", "Count", "1"},
      {"keys of a repeated section unseen", "[Main]\nCount=1\n[main]\nHost=h\n", "Main", "Host", kMissing},
      {"section after a repeat counts", "[A]\n[B]\nx=1\n[a]\nx=2\n[C]\nx=3\n", "C", "x", "3"},
      {"entries before any section", "Count=5\n[Main]\n", "Main", "Count", kMissing},
      {"lines before any section are unnamed", "Count=5\n[Main]\n", "", "Count", "5"},
      {"[] repeats the unnamed section", "x=0\n[]\nx=1\ny=2\n", "", "y", kMissing},
      {"[] with nothing before", "[]\nx=1\n", "", "x", kMissing},
      {"empty key name", "[Main]\n=v\n", "Main", "", "v"},
      {"line without =", "[Main]\nCount\nCount=3\n", "Main", "Count", "3"},
      {"CR LF lines", "[Main]\r\nCount=2\r\nHost=h\r\n", "Main", "Count", "2"},
      {"lone CR ends no line", "[Main]\nA=1\rB=2\n", "Main", "A", "1\rB=2"},
      {"last line without newline", "[Main]\nCount=7", "Main", "Count", "7"},
      {"last line CR only", "[Main]\nCount=7\r", "Main", "Count", "7"},
      {"mixed line ends", "[A]\r\nx=1\n[B]\ny=2\r\n", "B", "y", "2"},
      {"text after ] ignored", "[Main] ; the main section\nCount=2\n", "Main", "Count", "2"},
      {"name up to the last ]", "[a]b]\nx=1\n", "a]b", "x", "1"},
      {"byte order mark skipped", "\xEF\xBB\xBF[Main]\r\nCount=2\r\n", "Main", "Count", "2"},
      {"only the first byte order mark", "\xEF\xBB\xBF\xEF\xBB\xBF[Main]\nCount=2\n", "Main", "Count", kMissing},
      {"[ without ] is no section", "[Main]\n[Other\nCount=2\n", "Main", "Count", "2"},
      {"[ not first is no section", "[Main]\nx[Other]=1\nCount=2\n", "Main", "x[Other]", "1"},
      {"semicolon is no comment", "[Main]\n;Count=2\n", "Main", ";Count", "2"},
      {"value cut at NUL", "[Main]\nName=ab\0cd \nNext=1\n"s, "Main", "Name", "ab"},
      {"section name cut at NUL", "[M\0x]\nk=1\n"s, "M", "k", "1"},
      {"key cut at NUL", "[M]\nk\0x=1\n"s, "M", "k", "1"},
      {"lookup names cut at NUL", "[M]\nk=1\n", "M\0a"s, "k\0b"s, "1"},
      {"NUL ends no line", "[M]\nk=1\0[N]\nj=2\n"s, "N", "j", kMissing},
      {"missing section", "[Main]\nCount=2\n", "Other", "Count", kMissing},
      {"missing key", "[Main]\nCount=2\n", "Main", "Host", kMissing},
      {"empty text", "", "Main", "Count", kMissing},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, as all rows share the one EXPECT below.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Lookup(c.text, c.section, c.key), c.expected);
  }
}

TEST(ProfileText, LongLinesAndValuesAreKeptWhole) {
  std::string value(100000, 'v');
  std::string key(5000, 'K');
  std::string text = "[Main]\n" + key + "=" + value + "\nCount=1\n";
  EXPECT_EQ(Lookup(text, "Main", key), value);
  // The short entry after the long one shows that reading goes on at the right place, just past
  // the 105,001 characters of the long line.
  EXPECT_EQ(Lookup(text, "Main", "Count"), "1");
}

TEST(ProfileText, BinaryJunkParses) {
  std::string junk;
  // 131 is odd, so i * 131 + 7 modulo 256 runs through all 256 byte values before it repeats, 16
  // times over in 4096 bytes. The junk thus holds line feeds, NULs, brackets and equals signs as
  // well.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
  // The "\n" before [Main] ends the junk's last line; without it the header would not stand first
  // on its line and would open no section.
  ProfileText profile = ParseProfileText(junk + "\n[Main]\nCount=3\n" + junk);
  const std::string_view* count = FindProfileValue(profile, "Main", "Count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(*count, "3");
}

TEST(ProfileText, ManySectionsAndCopiesKeepTheirValues) {
  // Enough names to grow the tables many times over, each section with a
  // repeated key that must stay unseen.
  std::string text;
  // K=again repeats k, since names ignore case, so a lookup of K must still give the number.
  for (int i = 0; i < 5000; ++i) text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\nK=again\n";
  ProfileText parsed = ParseProfileText(text);
  // The copy is taken before the move, because parsed is not to be read afterwards.
  ProfileText copy = parsed;
  ProfileText moved = std::move(parsed);
  for (const ProfileText* profile : {&copy, &moved}) {
    // The 5000 named sections and the unnamed one, which is there even when no line comes before
    // the first header.
    ASSERT_EQ(profile->sections.size(), 5001u);
    // A step of 97 samples 52 sections, from S0 to S4947, spread over the whole table.
    for (int i = 0; i < 5000; i += 97) {
      const std::string_view* value = FindProfileValue(*profile, "s" + std::to_string(i), "K");
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(*value, std::to_string(i));
    }
  }
  // A text short enough to live inside a string object: moved, its names still point at it.
  ProfileText small = ParseProfileText("[a]\nb=c");
  // Moving such a short string usually copies its characters to a new address, so views into the
  // old object would be left pointing at the wrong place.
  ProfileText smallMoved = std::move(small);
  const std::string_view* value = FindProfileValue(smallMoved, "A", "B");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(*value, "c");
}

TEST(ProfileText, SectionsListTheirEntriesInTheOrderWritten) {
  // B2=3 repeats b2 and the later [b] repeats [B], so both are dropped and the section keeps just
  // b2 and b1, in written order and not sorted.
  ProfileText profile = ParseProfileText("x=0\n[B]\nb2=1\nb1=2\nB2=3\n[A]\na=4\n[b]\nb3=5\n");
  const ProfileSection* b = FindProfileSection(profile, " b ");
  ASSERT_NE(b, nullptr);
  std::vector<std::string> keys;
  for (const ProfileEntry& entry : EntriesOf(profile, *b)) keys.push_back(std::string(entry.key));
  EXPECT_EQ(keys, (std::vector<std::string>{"b2", "b1"}));
  EXPECT_EQ(FindProfileSection(profile, "C"), nullptr);
  // A profile that was never parsed gives null for any lookup instead of failing.
  EXPECT_EQ(FindProfileValue(ProfileText(), "A", "a"), nullptr);
}
