// catalogue_ini_value_test.cpp: GetIniValue on real files: defaults, the marker, cuts, re-reads, pins.
#include "catalogue/ini_value.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/profile_cache.h"
#include "files/read_bounds.h"
#include "platform/file_system.h"
#include "platform/file_times.h"
#include "support/test_files.h"
#include "support/test_world.h"

using namespace std::string_literals;

namespace {

// A failed ASSERT leaves only this helper, not the test that called it, so the test runs on and
// may report follow-up failures. Truncating matters because some tests write a shorter text over a
// longer one.
void WriteProfile(const std::string& path, const std::string& text) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  ASSERT_TRUE(file.IsOpen()) << path;
  ASSERT_TRUE(WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size())));
}

// Must follow the write it belongs to, since writing sets the file's time anew.
void StampProfile(const std::string& path, uint16_t minute) {
  SystemTime time = {2020, 5, 0, 17, 10, minute, 0, 0};
  ASSERT_TRUE(WriteLastWriteUtc(path, time));
}

// A value whose 1023rd character is a blank, so the cut leaves one to trim.
const std::string kBlankAtCut = std::string(1022, 'a') + "   b";

// Holds the odd forms that the table below looks up: section and key names in another letter case,
// blanks around values, the marker alone, padded and with text after it, values beyond the cut,
// and a last line without a line break.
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

// The default "none" tells a missing file or key apart from a value that is present but empty.
std::string CountOf(const std::string& path) { return GetIniValue(path, "Main", "Count", "none"); }

}  // namespace

TEST(GetIniValue, DefaultsMarkerAndCut) {
  std::string path = FreshTestFolder() + "programlist.ini";
  WriteProfile(path, kCatalogue);
  struct Case {
    const char* what;
    // These are strings and not char pointers, so that the defaults with a NUL inside reach the
    // function at full length and the function itself has to end them there.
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
  // Present but empty wins over a numeric default as well, so a caller that expects digits can
  // still get "".
  EXPECT_EQ(GetIniValue(path, "Editor", "Description", 5L), "");
}

TEST(GetIniValue, UnreadableFileGivesTheDefault) {
  std::string folder = FreshTestFolder();
  // Four ways to be unreadable: no such file, a folder in place of a file, a file in a folder that
  // does not exist, and an empty path.
  for (const std::string& path : {folder + "missing.ini", folder, folder + "nofolder\\x.ini", std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(GetIniValue(path, "Main", "Count"), "");
    EXPECT_EQ(GetIniValue(path, "Main", "Count", "d"), "d");
    EXPECT_EQ(GetIniValue(path, "Main", "Count", 0L), "0");
  }
}

TEST(GetIniValue, AFileOverTheCatalogueBoundReadsAsMissing) {
  const std::string path = FreshTestFolder() + "programlist.ini";
  PlantLongFile(path, "[Main]\r\nCount=1\r\n", kMostCatalogueBytes);
  EXPECT_EQ(GetIniValue(path, "Main", "Count"), "1");
  // Grown by a byte while in use: the next lookup holds nothing of it.
  PlantLongFile(path, "[Main]\r\nCount=1\r\n", kMostCatalogueBytes + 1);
  EXPECT_EQ(GetIniValue(path, "Main", "Count", "none"), "none");
}

TEST(GetIniValue, RereadsWhenSizeOrTimeChanges) {
  std::string path = FreshTestFolder() + "programlist.ini";
  WriteProfile(path, "[Main]\nCount=1\n");
  // The fixed stamps leave one difference at a time: from 1 to 22 only the size changes, from 22
  // to 33 only the time. Without them, two quick writes could differ in time or not, depending on
  // the clock.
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

  // A parsed copy of the file exists by now, and it must not answer for a file that is gone.
  ASSERT_TRUE(DeleteOneFile(path));
  EXPECT_EQ(GetIniValue(path, "Main", "Count", "gone"), "gone");
  // Size and time equal those of the copy read before the deletion; the file must be found again,
  // whatever was remembered while it was missing.
  WriteProfile(path, "[Main]\nCount=33\n");
  StampProfile(path, 1);
  EXPECT_EQ(GetIniValue(path, "Main", "Count"), "33");
}

TEST(GetIniValue, FilesAreKeptApart) {
  std::string folder = FreshTestFolder();
  // More files than the reader keeps parsed, read in turn twice.
  for (int round = 0; round < 2; ++round) {
    // Each file holds its own number, so an answer taken from another file's copy shows at once.
    // The second round only reads, and by then some copies have had to make room for others.
    for (int i = 0; i < 10; ++i) {
      std::string path = folder + std::to_string(i) + ".ini";
      if (round == 0) WriteProfile(path, "[Main]\nCount=" + std::to_string(i) + "\n");
      EXPECT_EQ(GetIniValue(path, "Main", "Count"), std::to_string(i));
    }
  }
}

TEST(GetIniValue, APinChecksTheFileOnceAndTheNextPinSeesAChange) {
  std::string path = FreshTestFolder() + "programlist.ini";
  // Each new count in this test differs in length from the one before, so the size alone gives a
  // change away and no time stamps are needed.
  WriteProfile(path, "[Main]\nCount=1\n");
  EXPECT_EQ(CountOf(path), "1");
  {
    ProfilePin pin(path);
    // The check is made at the pin's first lookup, so a change before it shows.
    WriteProfile(path, "[Main]\nCount=22\n");
    EXPECT_EQ(CountOf(path), "22");
    // Then no more checks: neither another size nor a deleted file shows.
    WriteProfile(path, "[Main]\nCount=333\n");
    EXPECT_EQ(CountOf(path), "22");
    {
      // A second pin on the same path joins the check already made: it sees 22, although the file
      // says 333 by now. Its end must not release the outer pin, which the lookup after the
      // deletion proves.
      ProfilePin inner(path);
      EXPECT_EQ(CountOf(path), "22");
    }
    ASSERT_TRUE(DeleteOneFile(path));
    EXPECT_EQ(CountOf(path), "22");
  }
  // With the last pin gone the lookup checks again and finds the file deleted.
  EXPECT_EQ(CountOf(path), "none");
  WriteProfile(path, "[Main]\nCount=4444\n");
  {
    ProfilePin pin(path);
    // The new pin makes a check of its own and does not inherit the 22 held by the earlier one.
    EXPECT_EQ(CountOf(path), "4444");
  }
  // Outside a pin every lookup checks, as before.
  WriteProfile(path, "[Main]\nCount=5\n");
  EXPECT_EQ(CountOf(path), "5");
}

TEST(GetIniValue, PinsHoldTheirOwnPathOnlyAndEndInAnyOrder) {
  std::string folder = FreshTestFolder();
  std::string a = folder + "a.ini", b = folder + "b.ini", missing = folder + "missing.ini";
  WriteProfile(a, "[Main]\nCount=1\n");
  WriteProfile(b, "[Main]\nCount=2\n");
  // Held by pointers so that the test chooses when each pin ends; plain locals would always end in
  // reverse order.
  std::unique_ptr<ProfilePin> pinA(new ProfilePin(a));
  std::unique_ptr<ProfilePin> pinMissing(new ProfilePin(missing));
  EXPECT_EQ(CountOf(a), "1");
  // A file that cannot be read at the check stays so for the pin.
  EXPECT_EQ(CountOf(missing), "none");
  WriteProfile(missing, "[Main]\nCount=3\n");
  EXPECT_EQ(CountOf(missing), "none");

  // Other paths are checked at every lookup; reading more files than the
  // reader keeps parsed leaves the pinned copy alive.
  WriteProfile(b, "[Main]\nCount=22\n");
  EXPECT_EQ(CountOf(b), "22");
  // Six more files, after a and b, push older copies out of the reader. The changed a below must
  // still read as 1, which only the pinned copy can give.
  for (int i = 0; i < 6; ++i) {
    std::string other = folder + std::to_string(i) + ".ini";
    WriteProfile(other, "[Main]\nCount=x" + std::to_string(i) + "\n");
    EXPECT_EQ(CountOf(other), "x" + std::to_string(i));
  }
  WriteProfile(a, "[Main]\nCount=11\n");
  EXPECT_EQ(CountOf(a), "1");

  // Forgetting the parsed copies makes every pin check again.
  ForgetParsedProfiles();
  EXPECT_EQ(CountOf(a), "11");
  EXPECT_EQ(CountOf(missing), "3");
  // The pins are still in force: the lookups just made were their new checks, so these later
  // writes stay unseen until each pin ends.
  WriteProfile(a, "[Main]\nCount=111\n");
  WriteProfile(missing, "[Main]\nCount=33\n");
  EXPECT_EQ(CountOf(a), "11");

  // Ended in the order made, not the reverse: each takes only its own pin.
  pinA.reset();
  EXPECT_EQ(CountOf(a), "111");
  // The pin on the other path outlives the first one and keeps its 3, though its file says 33.
  EXPECT_EQ(CountOf(missing), "3");
  pinMissing.reset();
  EXPECT_EQ(CountOf(missing), "33");
}
