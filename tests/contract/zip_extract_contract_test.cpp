// zip_extract_contract_test.cpp: archives made by the zip tool walked into folders, on both platforms.
#include <gtest/gtest.h>

#include <vector>

#include "settings/setup_settings.h"
#include "contract/zip_fixture_archives.h"
#include "files/file_helpers.h"
#include "installer/zip_entry_walk.h"
#include "platform/file_system.h"
#include "support/test_world.h"
#include "files/file_modified_time.h"

namespace {

// Walks fixture archives with WalkZipEntries, mostly with ExtractIfNewer as the callback, and then
// judges the result by what lies on disk: contents, dates and leftover files. Each test copies its
// archive into a fresh folder and unpacks into dest below it. Failure shows in two ways: the
// walk's return value for an archive that can't be read, and the global
// SetupSettings.InstallSucceeded for an entry that can't be written.
std::string Contents(const std::string& path) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(path, &text)) << path;
  return text;
}

// How many bytes differ from the fixtures' pattern (i * step + i / every) & 255.
size_t BytesOffPattern(const std::string& bytes, size_t step, size_t every) {
  // With step 7 and every 251, byte 251 must be (1757 + 1) & 255 = 222. Without the i / every part
  // the pattern would repeat each 256 bytes and hide a block moved by that much. Missing bytes
  // aren't counted, so callers check the size first.
  size_t wrong = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) != ((i * step + i / every) & 255)) ++wrong;
  }
  return wrong;
}

class ZipExtract : public testing::Test {
 protected:
  void SetUp() override {
    // The flag is global and outlives a test, so a failure in one would show in the next.
    SetupSettings.InstallSucceeded = true;
    folder = FreshTestFolder();
    // Only the path is set here. The folder isn't made, so a test can take its absence as proof
    // that nothing was written.
    dest = folder + "dest\\";
  }
  bool WalkAll(const std::string& archive) {
    return WalkZipEntries(archive, dest, false, [](unzFile a, const ZipEntry& e, const std::string& d) {
      ExtractIfNewer(a, e, d);
    });
  }
  std::string folder;
  std::string dest;
};

TEST_F(ZipExtract, WritesEveryEntryWithItsFoldersAndDates) {
  ASSERT_TRUE(WalkAll(FixtureArchive("layout.zip", folder)));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  EXPECT_EQ(Contents(dest + "readme.txt"), "read me\r\n");
  EXPECT_EQ(Contents(dest + "bin\\game.exe"), "MZ game");
  EXPECT_EQ(Contents(dest + "docs\\deep\\notes.txt"), "deep notes");
  EXPECT_TRUE(FolderExists(dest + "empty")) << "a folder entry that holds no files";

  // The seconds are all even because a zip entry's DOS time counts in steps of two seconds.
  struct Dated { const char* name; DateTime date; } dated[] = {
      {"readme.txt", LocalMoment(2003, 4, 5, 6, 7, 8)},
      {"bin\\game.exe", LocalMoment(1999, 12, 31, 23, 58, 58)},
      {"docs\\deep\\notes.txt", LocalMoment(2020, 1, 2, 3, 4, 6)},
      {"big.bin", LocalMoment(2020, 1, 2, 3, 4, 6)},
  };
  for (const Dated& d : dated) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(DateTimeSeconds(GetFileModifiedTimeLocal(dest + d.name)), DateTimeSeconds(d.date));
  }

  // An empty entry keeps the time of its creation, not the entry's.
  EXPECT_EQ(Contents(dest + "zero.dat"), "");
  EXPECT_NE(DateTimeSeconds(GetFileModifiedTimeLocal(dest + "zero.dat")),
            DateTimeSeconds(LocalMoment(2020, 1, 2, 3, 4, 6)));

  // Larger than several pieces, not a multiple of one.
  std::string big = Contents(dest + "big.bin");
  ASSERT_EQ(big.size(), 700000u);
  EXPECT_EQ(BytesOffPattern(big, 7, 251), 0u);
  EXPECT_FALSE(FileExists(dest + "~dz0.tmp")) << "temporary file left behind";
}

TEST_F(ZipExtract, AnEntryLargerThanThePiecesInFlightArrivesWholeAndInOrder) {
  ASSERT_TRUE(WalkAll(FixtureArchive("large.zip", folder)));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  std::string large = Contents(dest + "data\\large.bin");
  ASSERT_EQ(large.size(), 3000000u);
  EXPECT_EQ(BytesOffPattern(large, 13, 509), 0u);
  EXPECT_EQ(Contents(dest + "data\\after.txt"), "after large");
  EXPECT_EQ(DateTimeSeconds(GetFileModifiedTimeLocal(dest + "data\\large.bin")),
            DateTimeSeconds(LocalMoment(2021, 1, 2, 3, 4, 6)));
}

TEST_F(ZipExtract, AnOldFileIsReplacedOnlyWhenItIsOlderThanTheEntry) {
  const DateTime entryDate = LocalMoment(2003, 4, 5, 6, 7, 8);
  // Only a strictly older file gives way; an equal date keeps the old one.
  struct Case { const char* what; double seconds; bool replaced; } cases[] = {
      {"older by a second", -1, true},
      {"as old as the entry", 0, false},
      {"newer", 1, false},
      {"much older", -86400.0 * 400, true},
  };
  std::string archive = FixtureArchive("layout.zip", folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // On the first pass dest doesn't exist yet, and the file needs its folder.
    EnsureFolder(dest);
    WriteFileWithText(dest + "readme.txt", "old");
    // Set after the write, which would itself change the time. Dates count in days, so the seconds
    // are divided by 86400: -86400 * 400 becomes 400 days earlier.
    SetFileModifiedTimeLocal(dest + "readme.txt", entryDate + c.seconds / 86400);
    WalkAll(archive);
    EXPECT_EQ(Contents(dest + "readme.txt"), c.replaced ? "read me\r\n" : "old");
    // Keeping a newer file is not a failed install.
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
  }
}

TEST_F(ZipExtract, ArchivesThatCannotBeReadWriteNothing) {
  const char* archives[] = {"notzip.zip", "truncated.zip", "noentries.zip"};
  for (const char* name : archives) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(WalkAll(FixtureArchive(name, folder)));
    EXPECT_FALSE(FolderExists(dest));
  }
  EXPECT_FALSE(WalkAll(folder + "missing.zip"));
  EXPECT_FALSE(WalkAll(""));
  EXPECT_FALSE(WalkAll(folder));
  EXPECT_FALSE(FolderExists(dest));
  // An unreadable archive is told by the return value alone; the flag stays as it was.
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
}

TEST_F(ZipExtract, NamesThatLeaveTheFolderAreSkipped) {
  std::vector<std::string> seen;
  WalkZipEntries(FixtureArchive("names.zip", folder), dest, false,
                 [&seen](unzFile a, const ZipEntry& e, const std::string& d) {
                   // Records what the walk hands over, so the check on seen shows that the walk
                   // itself drops the bad names before the callback, and still goes on to ok2.txt.
                   seen.push_back(e.name);
                   ExtractIfNewer(a, e, d);
                 });
  EXPECT_EQ(seen, (std::vector<std::string>{"ok1.txt", "ok2.txt"}));
  // One level above dest, where a name starting with "..\" would land.
  EXPECT_FALSE(FileExists(folder + "evil.txt"));
  EXPECT_FALSE(FileExists(dest + "up.txt"));
  EXPECT_TRUE(FileExists(dest + "ok2.txt"));
}

TEST_F(ZipExtract, FirstEntryOnly) {
  std::vector<std::string> seen;
  // True ends the walk after one entry. The callback only notes the name and extracts nothing.
  EXPECT_TRUE(WalkZipEntries(FixtureArchive("layout.zip", folder), dest, true,
                             [&seen](unzFile, const ZipEntry& e, const std::string&) { seen.push_back(e.name); }));
  EXPECT_EQ(seen, (std::vector<std::string>{"readme.txt"}));
}

TEST_F(ZipExtract, AnOutputThatCannotBeCreatedClearsSuccessSilentlyAndTheWalkGoesOn) {
  // A folder already bearing the file's name blocks its creation, once for an entry with data and
  // once for an empty one.
  EnsureFolder(dest + "readme.txt\\");
  EnsureFolder(dest + "zero.dat\\");
  WalkAll(FixtureArchive("layout.zip", folder));
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  EXPECT_TRUE(FolderExists(dest + "readme.txt"));
  EXPECT_EQ(Contents(dest + "bin\\game.exe"), "MZ game");
  EXPECT_FALSE(FileExists(dest + "~dz0.tmp"));
  // Tests outside this fixture don't run its SetUp, so the flag is put back for them.
  SetupSettings.InstallSucceeded = true;
}

}  // namespace
