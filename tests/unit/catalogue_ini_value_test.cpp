// catalogue_ini_value_test.cpp: GetIniValue on real files: defaults, the marker, cuts, re-reads.
#include "catalogue/ini_value.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/file_times.h"
#include "support/test_world.h"

using namespace std::string_literals;

namespace {

void WriteProfile(const std::string& path, const std::string& text) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  ASSERT_TRUE(file.IsOpen()) << path;
  ASSERT_TRUE(WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size())));
}

void StampProfile(const std::string& path, uint16_t minute) {
  SystemTime time = {2020, 5, 0, 17, 10, minute, 0, 0};
  ASSERT_TRUE(WriteLastWriteUtc(path, time));
}

// A value whose 1023rd character is a blank, so the cut leaves one to trim.
const std::string kBlankAtCut = std::string(1022, 'a') + "   b";

const std::string kCatalogue =
    "[Main]\r\n"
    "Count=2\r\n"
    "Program0=Editor\r\n"
    "Program1=Viewer\r\n"
    "[editor]\r\n"
    "NAME=Text Editor\r\n"
    "Version=  2.1  \r\n"
    "Description=\r\n"
    "Marker=/**/\r\n"
    "PaddedMarker=  /**/\t\r\n"
    "NotMarker=/**/x\r\n"
    "Long=" + std::string(1500, 'L') + "\r\n"
    "BlankAtCut=" + kBlankAtCut + "\r\n"
    "[Viewer]\r\n"
    "Name=Viewer";

}  // namespace

TEST(GetIniValue, DefaultsMarkerAndCut) {
  std::string path = FreshTestFolder() + "programlist.ini";
  WriteProfile(path, kCatalogue);
  struct Case {
    const char* what;
    std::string section, key, defaultValue, expected;
  } cases[] = {
      {"present", "Main", "Program1", "", "Viewer"},
      {"any letter case", "Editor", "name", "", "Text Editor"},
      {"trimmed", "editor", "Version", "", "2.1"},
      {"last line without newline", "viewer", "NAME", "", "Viewer"},
      {"missing key", "Editor", "LinkName", "", ""},
      {"missing key with default", "Editor", "InstallTo", "$(AppPath)", "$(AppPath)"},
      {"default trimmed", "Editor", "InstallTo", "  $(AppPath)\t", "$(AppPath)"},
      {"default from NUL is absent", "Editor", "InstallTo", "\0x"s, ""},
      {"default ends at NUL", "Editor", "InstallTo", "ab\0cd"s, "ab"},
      {"missing section with default", "Other", "Name", "none", "none"},
      {"present empty beats default", "Editor", "Description", "none", ""},
      {"marker value", "Editor", "Marker", "", ""},
      {"marker value with default", "Editor", "Marker", "none", ""},
      {"marker after trimming", "Editor", "PaddedMarker", "", ""},
      {"marker as default", "Editor", "Missing", "/**/", ""},
      {"marker inside a value", "Editor", "NotMarker", "", "/**/x"},
      {"1500 characters cut to 1023", "Editor", "Long", "", std::string(1023, 'L')},
      {"trimmed again after the cut", "Editor", "BlankAtCut", "", std::string(1022, 'a')},
      {"long default cut", "Editor", "Missing", std::string(1500, 'd'), std::string(1023, 'd')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetIniValue(path, c.section, c.key, c.defaultValue), c.expected);
  }
  EXPECT_EQ(GetIniValue(path, "Main", "Count"), "2");
}

TEST(GetIniValue, NumericDefaultIsItsDecimalText) {
  std::string path = FreshTestFolder() + "programlist.ini";
  WriteProfile(path, kCatalogue);
  EXPECT_EQ(GetIniValue(path, "Main", "Count", 0L), "2");
  EXPECT_EQ(GetIniValue(path, "Editor", "RuntimeCount", 0L), "0");
  EXPECT_EQ(GetIniValue(path, "Editor", "RuntimeCount", -12L), "-12");
  EXPECT_EQ(GetIniValue(path, "Editor", "Description", 5L), "");
}

TEST(GetIniValue, UnreadableFileGivesTheDefault) {
  std::string folder = FreshTestFolder();
  for (const std::string& path : {folder + "missing.ini", folder, folder + "nofolder\\x.ini", std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(GetIniValue(path, "Main", "Count"), "");
    EXPECT_EQ(GetIniValue(path, "Main", "Count", "d"), "d");
    EXPECT_EQ(GetIniValue(path, "Main", "Count", 0L), "0");
  }
}

TEST(GetIniValue, RereadsWhenSizeOrTimeChanges) {
  std::string path = FreshTestFolder() + "programlist.ini";
  WriteProfile(path, "[Main]\nCount=1\n");
  StampProfile(path, 0);
  EXPECT_EQ(GetIniValue(path, "Main", "Count"), "1");

  // Same time, other size.
  WriteProfile(path, "[Main]\nCount=22\n");
  StampProfile(path, 0);
  EXPECT_EQ(GetIniValue(path, "Main", "Count"), "22");

  // Same size, other time.
  WriteProfile(path, "[Main]\nCount=33\n");
  StampProfile(path, 1);
  EXPECT_EQ(GetIniValue(path, "Main", "Count"), "33");

  ASSERT_TRUE(DeleteOneFile(path));
  EXPECT_EQ(GetIniValue(path, "Main", "Count", "gone"), "gone");
  WriteProfile(path, "[Main]\nCount=33\n");
  StampProfile(path, 1);
  EXPECT_EQ(GetIniValue(path, "Main", "Count"), "33");
}

TEST(GetIniValue, FilesAreKeptApart) {
  std::string folder = FreshTestFolder();
  // More files than the reader keeps parsed, read in turn twice.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 10; ++i) {
      std::string path = folder + std::to_string(i) + ".ini";
      if (round == 0) WriteProfile(path, "[Main]\nCount=" + std::to_string(i) + "\n");
      EXPECT_EQ(GetIniValue(path, "Main", "Count"), std::to_string(i));
    }
  }
}
