// profile_truth_test.cpp: our profile reader against the platform's GetPrivateProfileStringA.
//
// Where the catalogue's rules and the platform's reader coincide, both must
// give the same text; the second table pins down the cases where the rules
// say something else than the platform does, with what each side gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "catalogue/ini_value.h"
#include "platform/file_system.h"
#include "support/test_world.h"

using namespace std::string_literals;

namespace {

// The ASSERT macros return only from the function they stand in, and only from one that returns
// void. A failed open or write therefore ends this helper, is recorded as a failure, and leaves
// the calling test running into its comparisons.
void WriteProfile(const std::string& path, const std::string& text) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  ASSERT_TRUE(file.IsOpen()) << path;
  // The length comes from size(), not from a search for a terminator, so the cases with NUL bytes
  // reach the file whole.
  ASSERT_TRUE(WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size())));
}

// The GetIniValue steps with the platform's reader doing the lookup.
std::string PlatformIniValue(const std::string& path, const std::string& section, const std::string& key,
                             const std::string& defaultValue) {
  // An absent key has to come back as something recognisable, so an empty default, or one that
  // starts with NUL, is swapped for the marker. A default with a later NUL is passed as far as
  // that NUL, because c_str() is read as a C string.
  const char* lookupDefault = defaultValue.empty() || defaultValue[0] == '\0' ? "/**/" : defaultValue.c_str();
  // Room for 1023 characters and the terminator: a value of 1500 characters comes back as its
  // first 1023.
  char buffer[1024];
  // The path has to be a full one, since the platform looks for a bare file name in the Windows
  // directory. The count returned leaves out the terminator.
  DWORD got = GetPrivateProfileStringA(section.c_str(), key.c_str(), lookupDefault, buffer, sizeof buffer,
                                       path.c_str());
  std::string result(buffer, got);
  if (result == "/**/") return std::string();
  // Trimming follows the cut: 1022 letters, three blanks and a "b" are cut to the letters and one
  // blank, and that blank goes here.
  size_t first = result.find_first_not_of(" \t");
  // An empty or all-blank result has no first character, and substr would throw if given npos as
  // its start.
  if (first == std::string::npos) return std::string();
  // For "  $(AppPath) " first is 2 and the last non-blank is at 11, so 11 + 1 - 2 = 10 characters
  // are kept.
  return result.substr(first, result.find_last_not_of(" \t") + 1 - first);
}

// No expected text is held, because the two readers are compared with each other. The fields are
// std::string so that they can hold NUL bytes.
struct Case {
  const char* what;
  std::string text, section, key, defaultValue;
};

// Longer than the 1023 characters the lookup can return, so it shows the cut both as a stored
// value and as a default.
const std::string kLong = std::string(1500, 'L');

}  // namespace

TEST(ProfileTruth, AgreesWithThePlatform) {
  // A literal with an embedded NUL needs the s suffix; without it the conversion to std::string
  // would stop at the first NUL.
  const Case cases[] = {
      {"plain", "[Main]\r\nCount=2\r\n", "Main", "Count", ""},
      {"section case", "[editor]\r\nName=Text Editor\r\n", "Editor", "Name", ""},
      {"key case", "[Editor]\r\nNAME=Text Editor\r\n", "editor", "name", ""},
      {"first key wins", "[Main]\r\nCount=1\r\nCOUNT=2\r\n", "Main", "Count", ""},
      {"first key wins when empty", "[Main]\r\nCount=\r\nCount=2\r\n", "Main", "Count", "d"},
      {"first section wins", "[Main]\r\nCount=1\r\n[main]\r\nCount=2\r\n", "Main", "Count", ""},
      {"blanks around key and value", "[Main]\r\n  Name \t=  \tText  Editor \t \r\n", "Main", "Name", ""},
      {"blanks around section name", "[Main]\r\nx=0\r\n  [ Other ]  \r\nName=o\r\n", "Other", "Name", ""},
      {"value after the first =", "[Main]\r\nSetValue=HKCU\\x|a=b\r\n", "Main", "SetValue", ""},
      {"inner = and blanks", "[Main]\r\nk = a = b \r\n", "Main", "k", ""},
      {"missing key", "[Main]\r\nCount=2\r\n", "Main", "Host", ""},
      {"missing key with default", "[Main]\r\nCount=2\r\n", "Main", "Host", "none"},
      {"missing section with default", "[Main]\r\nCount=2\r\n", "Other", "Name", "none"},
      {"default with blanks", "[Main]\r\n", "Main", "InstallTo", "  $(AppPath) "},
      {"numeric default", "[Main]\r\n", "Main", "Count", "0"},
      {"present empty beats default", "[Main]\r\nVersion=\r\n", "Main", "Version", "none"},
      {"present blank beats default", "[Main]\r\nVersion=   \r\n", "Main", "Version", "none"},
      {"marker value", "[Main]\r\nx=/**/\r\n", "Main", "x", ""},
      {"marker value with default", "[Main]\r\nx=/**/\r\n", "Main", "x", "d"},
      {"1500 characters cut to 1023", "[Main]\r\nLong=" + kLong + "\r\n", "Main", "Long", ""},
      {"long default cut to 1023", "[Main]\r\n", "Main", "Long", kLong},
      {"LF lines", "[Main]\nCount=2\nHost=h\n", "Main", "Host", ""},
      {"mixed line ends", "[A]\r\nx=1\n[B]\ny=2\r\n", "B", "y", ""},
      {"no final newline", "[Main]\r\nCount=7", "Main", "Count", ""},
      {"line without =", "[Main]\r\nCount\r\nHost=h\r\n", "Main", "Host", ""},
      {"entries before any section", "Count=5\r\n[Main]\r\nHost=h\r\n", "Main", "Count", "d"},
      {"text after ]", "[Main] trailing\r\nCount=2\r\n", "Main", "Count", ""},
      {"[ without ] opens nothing", "[Main]\r\n[Other\r\nCount=2\r\n", "Main", "Count", ""},
      {"lookup names with blanks", "[Main]\r\nCount=2\r\n", " Main ", " Count ", ""},
      {"name to the last ]", "[a]b]\r\nx=1\r\n", "a]b", "x", ""},
      {"entries before any section are unnamed", "x=1\r\n[Main]\r\n", "", "x", ""},
      {"[] repeats the unnamed section", "x=1\r\n[]\r\nx=2\r\ny=3\r\n", "", "y", "d"},
      {"blank section name", "[   ]\r\nk=1\r\n", "", "k", "d"},
      {"byte order mark", "\xEF\xBB\xBF[Main]\r\nCount=2\r\n", "Main", "Count", ""},
      {"names end at NUL", "[M\0x]\r\nk\0y=1\r\n"s, "M", "k", ""},
      {"lookup names end at NUL", "[M]\r\nk=1\r\n", "M\0zz"s, "k\0yy"s, ""},
      {"value ends at NUL", "[M]\r\nk=ab\0cd\r\nj=2\r\n"s, "M", "k", ""},
      {"NUL ends no line", "[M]\r\nk=1\0[N]\r\nj=2\r\n"s, "N", "j", "d"},
      {"bytes above 127 kept", "[M]\r\nk=\xE9\xFF\x80\r\n", "M", "k", ""},
      {"case of bytes above 127 kept", "[\xC9t\xE9]\r\nk=1\r\n", "\xE9t\xE9", "k", "d"},
      {"blank at the cut trimmed", "[M]\r\nk=" + std::string(1022, 'a') + "   b\r\n", "M", "k", ""},
      {"marker before blanks at the cut", "[M]\r\nk=/**/" + std::string(1030, ' ') + "b\r\n", "M", "k", ""},
      {"padded marker default", "[M]\r\n", "M", "k", "  /**/"},
      {"; starts no comment", "[M]\r\n;k=2\r\n", "M", ";k", ""},
      {"quote inside a value", "[M]\r\nk=a\"b\"\r\n", "M", "k", ""},
  };
  std::string folder = FreshTestFolder();
  int n = 0;
  for (const Case& c : cases) {
    // Names the row in each failure message of this pass, including those raised inside
    // WriteProfile.
    SCOPED_TRACE(c.what);
    // A new file per case keeps the platform's own cache of profiles out of the way.
    std::string path = folder + "agree" + std::to_string(++n) + ".ini";
    WriteProfile(path, c.text);
    EXPECT_EQ(GetIniValue(path, c.section, c.key, c.defaultValue),
              PlatformIniValue(path, c.section, c.key, c.defaultValue));
  }
  // The loop writes only agree1.ini and its successors, so this name has no file behind it and
  // both readers must cope with that alike.
  EXPECT_EQ(GetIniValue(folder + "missing.ini", "Main", "Count", "d"),
            PlatformIniValue(folder + "missing.ini", "Main", "Count", "d"));
}

// Each reader is held to its own literal here, so a change on either side fails the test, even one
// that would bring the two together.
TEST(ProfileTruth, DiffersWhereTheRulesSaySo) {
  // In the UTF-16 row, \0001 is the octal escape \000 followed by the digit 1, as an octal escape
  // takes at most three digits; \01 would be a single byte.
  struct Difference {
    const char* what;
    std::string text, section, key, ours, platform;
  } cases[] = {
      // A value is the text after "=" without blanks, quotes included.
      {"double quotes kept", "[M]\r\nName=\"Text Editor\"\r\n", "M", "Name", "\"Text Editor\"", "Text Editor"},
      {"single quotes kept", "[M]\r\nName='x'\r\n", "M", "Name", "'x'", "x"},
      // Lines end with LF or CR LF only.
      {"lone CR inside a line", "[M]\r\nA=1\rB=2\r\n", "M", "A", "1\rB=2", "1"},
      {"lone CR hides the next key", "[M]\r\nA=1\rB=2\r\n", "M", "B", "", "2"},
      {"CR before CR LF kept", "[M]\r\nx=1\r\r\n", "M", "x", "1\r", "1"},
      // Blanks are spaces and tabs; the platform trims other white space and ^Z too.
      {"vertical tab and form feed kept", "[M]\r\nx=\vv\f\r\n", "M", "x", "\vv\f", "v"},
      {"end-of-file mark kept", "[M]\r\nk=1\x1A\r\n", "M", "k", "1\x1A", "1"},
      // The file is single-byte text; the platform also reads UTF-16.
      {"UTF-16 file", "\xFF\xFE[\0M\0]\0\r\0\n\0k\0=\0001\0"s, "M", "k", "", "1"},
  };
  std::string folder = FreshTestFolder();
  int n = 0;
  for (const Difference& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = folder + "differ" + std::to_string(++n) + ".ini";
    WriteProfile(path, c.text);
    EXPECT_EQ(GetIniValue(path, c.section, c.key), c.ours);
    // PlatformIniValue itself trims only spaces and tabs, so the quotes, control characters and ^Z
    // missing from these results were removed by the platform's call.
    EXPECT_EQ(PlatformIniValue(path, c.section, c.key, ""), c.platform);
  }
}
