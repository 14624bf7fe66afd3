// zip_extract_test.cpp: damaged entries, old files that cannot be deleted, refused writes, and the name and date rules.
#include <gtest/gtest.h>

#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "contract/zip_fixture_archives.h"
#include "files/file_helpers.h"
#include "installer/zip_entry_date.h"
#include "installer/zip_entry_name.h"
#include "installer/zip_entry_walk.h"
#include "installer/zip_damage.h"
#include "installer/zip_extract_entry.h"
#include "installer/zip_remove_old_file.h"
#include "platform/message_box.h"
#include "platform/posix/posix_world.h"
#include "support/test_world.h"
#include "files/file_modified_time.h"

namespace {

// Runs small zip archives through the entry walk and extraction, then judges the outcome by the
// files left in dest, the InstallSucceeded flag and the message boxes shown. The fixture's SetUp
// prepares a fresh folder and a raised success flag, and a test queues the boxes it expects before
// starting the walk, because the answers must be ready when the code asks. The last two tests need
// no fixture: they check the entry name and entry date rules from tables.
const int kExclamationOk = kBoxOk | kBoxIconExclamation;
const int kExclamationRetryCancel = kBoxRetryCancel | kBoxIconExclamation;

// The result of ReadWholeFile is ignored, so a file that cannot be read shows up as a text
// mismatch in the caller's comparison.
std::string Contents(const std::string& path) {
  std::string text;
  ReadWholeFile(path, &text);
  return text;
}

class ZipExtractFaults : public testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    // The flag must start true: the tests look for it being cleared, and a false left from before
    // would let them pass for nothing.
    SetupSettings.InstallSucceeded = true;
    folder = FreshTestFolder();
    dest = EnsureFolder(folder + "dest\\");
  }
  void TearDown() override {
    DenyWorldWrites("");
    // Checked here so that a test fails both for a box it did not announce and for an announced
    // box that was not shown, even if its body never mentions boxes.
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
    EXPECT_TRUE(PendingMessageBoxes().empty());
    SetupSettings.InstallSucceeded = true;
  }
  void WalkAll(const std::string& archive) { WalkInto(archive, dest); }
  // The callback hands the entries to ExtractIfNewer, so a test covers the walk and the decision
  // whether to replace a file together.
  void WalkInto(const std::string& archive, const std::string& into) {
    WalkZipEntries(archive, into, false, [](unzFile a, const ZipEntry& e, const std::string& d) {
      ExtractIfNewer(a, e, d);
    });
  }
  std::string folder;
  std::string dest;
};

TEST_F(ZipExtractFaults, ACrcErrorKeepsTheOldFileAndTheWalkGoesOn) {
  WriteFileWithText(dest + "damaged.txt", "old");
  // The 2001 date makes the file on disk older than the entry, so extraction is tried and the
  // damage is met; a newer file would simply be kept.
  SetFileModifiedTimeLocal(dest + "damaged.txt", LocalMoment(2001, 1, 1, 0, 0, 0));
  ExpectMessageBox("CRC error in file \"damaged.txt\"", kExclamationOk, kAnswerOk);
  WalkAll(FixtureArchive("crc.zip", folder));
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  // A wrong CRC is known only after the data has been read, so the old file must not be
  // overwritten before then.
  EXPECT_EQ(Contents(dest + "damaged.txt"), "old");
  EXPECT_EQ(Contents(dest + "good.txt"), "first entry");
  // One intact entry comes before the damaged one and one after it, which shows that the walk
  // carries on.
  EXPECT_EQ(Contents(dest + "after.txt"), "last entry");
  EXPECT_FALSE(FileExists(dest + "~dz0.tmp"));
}

// A short read, and an entry whose data cannot be opened at all, are damaged
// entries like a CRC mismatch: counted, told, and the run is incomplete.
TEST_F(ZipExtractFaults, AShortReadOrABrokenHeaderIsADamagedEntryAndLeavesNoFile) {
  struct Case { const char* archive; const char* damaged; const char* kept; } cases[] = {
      {"short.zip", "short.txt", nullptr},
      {"header.zip", "broken.txt", "last.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    const int64_t damagedBefore = DamagedEntryCount();
    ExpectMessageBox(std::string("CRC error in file \"") + c.damaged + "\"", kExclamationOk, kAnswerOk);
    WalkAll(FixtureArchive(c.archive, folder));
    EXPECT_FALSE(SetupSettings.InstallSucceeded);
    EXPECT_EQ(damagedBefore + 1, DamagedEntryCount());
    EXPECT_FALSE(FileExists(dest + c.damaged));
    if (c.kept != nullptr) EXPECT_TRUE(FileExists(dest + c.kept));
    EXPECT_FALSE(FileExists(dest + "~dz0.tmp"));
    SetupSettings.InstallSucceeded = true;
  }
}

TEST_F(ZipExtractFaults, AFileInUseAsksAndCancelKeepsIt) {
  std::string archive = FixtureArchive("layout.zip", folder);
  WriteFileWithText(dest + "readme.txt", "old");
  SetFileModifiedTimeLocal(dest + "readme.txt", LocalMoment(2001, 1, 1, 0, 0, 0));
  {
    // The handle shares nothing, so the file cannot be replaced while it is open. The inner block
    // closes it before Contents has to open the same file.
    FileOwner held(OpenFileHandle(dest + "readme.txt", kOpenForRead, kShareNone));
    ASSERT_TRUE(held.IsOpen());
    ExpectMessageBox(CannotOverwriteText(dest + "readme.txt"), kExclamationRetryCancel, kAnswerRetry);
    // Retry leads to a second attempt, which meets the same open handle and asks again; Cancel
    // then gives the entry up.
    ExpectMessageBox(CannotOverwriteText(dest + "readme.txt"), kExclamationRetryCancel, kAnswerCancel);
    WalkAll(archive);
  }
  EXPECT_TRUE(SetupSettings.InstallSucceeded) << "skipping a file in use is no failure";
  EXPECT_EQ(Contents(dest + "readme.txt"), "old");
  EXPECT_EQ(Contents(dest + "bin\\game.exe"), "MZ game") << "the walk goes on";
  EXPECT_FALSE(FileExists(dest + "~dz0.tmp"));
}

TEST_F(ZipExtractFaults, ACurrentFileInUseStaysWithoutAsking) {
  std::string archive = FixtureArchive("layout.zip", folder);
  WriteFileWithText(dest + "readme.txt", "newer");
  SetFileModifiedTimeLocal(dest + "readme.txt", LocalMoment(2030, 1, 1, 0, 0, 0));
  {
    // Its time shows although it is held: nothing to replace, so no box.
    FileOwner held(OpenFileHandle(dest + "readme.txt", kOpenForRead, kShareNone));
    // Without the open handle the test would prove nothing, so it stops here.
    ASSERT_TRUE(held.IsOpen());
    WalkAll(archive);
  }
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  EXPECT_EQ(Contents(dest + "readme.txt"), "newer");
  EXPECT_EQ(Contents(dest + "bin\\game.exe"), "MZ game");
}

TEST_F(ZipExtractFaults, RemoveOldFile) {
  std::string path = dest + "old.dll";
  EXPECT_TRUE(RemoveOldFile(path)) << "no file there";
  WriteFileWithText(path, "x");
  EXPECT_TRUE(RemoveOldFile(path));
  EXPECT_FALSE(FileExists(path));

  WriteFileWithText(path, "x");
  FileOwner held(OpenFileHandle(path, kOpenForRead, kShareNone));
  // With true as second argument the refusal is only returned; a box here would be unexpected and
  // fail in TearDown.
  EXPECT_FALSE(RemoveOldFile(path, true)) << "no prompt: no box";
  ExpectMessageBox(CannotOverwriteText(path), kExclamationRetryCancel, kAnswerCancel);
  EXPECT_FALSE(RemoveOldFile(path));
  EXPECT_TRUE(FileExists(path));
  // The other checks build their expected text with CannotOverwriteText itself, so the wording and
  // its CRLF breaks are pinned only here.
  EXPECT_EQ(CannotOverwriteText("C:\\a.dll"),
            "Cannot overwrite C:\\a.dll.\r\nThis file may currently be in use by another application.\r\n"
            "Close any applications that may be using this file\r\n"
            "and click Retry or click Cancel to continue with installation.");
}

TEST_F(ZipExtractFaults, ARefusedFolderClearsSuccessWithoutAMessage) {
  // Only dest is refused; the archive's own folder is its parent.
  DenyWorldWrites(dest);
  WalkAll(FixtureArchive("layout.zip", folder));
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

// In a folder the walk makes, entries go to the writer threads; damage and
// refusals come out as they do when the walk writes them itself.
TEST_F(ZipExtractFaults, InAFolderTheWalkMakesDamageAndRefusalsEndAsOnTheWalksOwnThread) {
  struct Case { const char* archive; const char* damaged; const char* kept; } cases[] = {
      {"crc.zip", "damaged.txt", "after.txt"},
      {"short.zip", "short.txt", nullptr},
      {"header.zip", "broken.txt", "last.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    std::string fresh = dest + c.archive + "\\";
    ExpectMessageBox(std::string("CRC error in file \"") + c.damaged + "\"", kExclamationOk, kAnswerOk);
    WalkInto(FixtureArchive(c.archive, folder), fresh);
    EXPECT_FALSE(SetupSettings.InstallSucceeded);
    EXPECT_FALSE(FileExists(fresh + c.damaged));
    if (c.kept != nullptr) EXPECT_TRUE(FileExists(fresh + c.kept));
    EXPECT_FALSE(FileExists(fresh + "~dz0.tmp"));
    SetupSettings.InstallSucceeded = true;
  }

  std::string refused = dest + "refused\\";
  DenyWorldWrites(refused + "bin");
  WalkInto(FixtureArchive("layout.zip", folder), refused);
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  EXPECT_EQ(ShownMessageBoxes().size(), 3u) << "only the three CRC boxes above";
  EXPECT_FALSE(FileExists(refused + "bin\\game.exe"));
  EXPECT_EQ(Contents(refused + "docs\\deep\\notes.txt"), "deep notes");
}

TEST(ZipEntryName, SafeNames) {
  // The name is a std::string because of the last row: as a plain literal it would end at the zero
  // byte and be tested as "a", a good name.
  struct Case { std::string name; bool safe; } cases[] = {
      {"a.txt", true},         {"bin\\game.exe", true},  {"a\\b\\", true},         {".\\a.txt", true},
      {"a..b.txt", true},      {"..a", true},            {"", false},              {"\\abs.txt", false},
      {"\\\\host\\x", false},  {"C:x.txt", false},       {"C:\\x.txt", false},     {"..\\x", false},
      {"a\\..\\x", false},     {"a\\..", false},         {"..", false},            {"a\\...\\x", false},
      {"a\\.. \\x", false},    {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSafeEntryName(c.name), c.safe);
  }
}

TEST(ZipEntryDate, LocalDateOfTheRecord) {
  // Fields run second, minute, hour, day, month, year, with months from 0, so month 3 is April.
  // Values past their range carry over: month 14 of 2107 is March 2108, and 31:63:62 on the 31st
  // comes to 1 April, 08:04:02. An all-zero record or an absurd year or second gives 0.
  struct Case { tm_unz date; DateTime expected; } cases[] = {
      {{8, 7, 6, 5, 3, 2003}, LocalMoment(2003, 4, 5, 6, 7, 8)},
      {{58, 59, 23, 31, 11, 1999}, LocalMoment(1999, 12, 31, 23, 59, 58)},
      {{0, 0, 0, 1, 0, 1980}, LocalMoment(1980, 1, 1, 0, 0, 0)},
      {{62, 63, 31, 31, 14, 2107}, LocalMoment(2108, 3, 31, 0, 0, 0) + TimeFromParts(31, 63, 62)},
      {{0, 0, 0, 0, 0, 0}, 0},
      {{0, 0, 0, 1, 0, 0xFFFFFFFFu}, 0},
      {{0xFFFFFFFFu, 0, 0, 1, 0, 2000}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.tm_year);
    EXPECT_EQ(DateTimeSeconds(ZipEntryDate(c.date)), DateTimeSeconds(c.expected));
  }
}

}  // namespace
