// file_helpers_test.cpp: path splitting, folder trees and drive search in the native world.
#include <gtest/gtest.h>

#include <string>

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/posix/posix_world.h"
#include "platform/system_folders.h"
#include "support/test_world.h"

using std::string;

// Checks the path helpers as pure text functions, and the folder and drive helpers against a
// simulated world that each test sets up first. The text cases run from tables under SCOPED_TRACE,
// so a failing row names itself. Denied writes and drive types are world state that outlasts the
// call that sets them, so the tests put them back before going on.
TEST(PathText, SplitsAtTheLastBackslashOnly) {
  struct Case {
    string path;
    string directory;
    string name;
  } cases[] = {
      {"C:\\a\\b.txt", "C:\\a\\", "b.txt"},
      {"b.txt", "", "b.txt"},
      {"C:\\a\\", "C:\\a\\", ""},
      {"", "", ""},
      {"\\", "\\", ""},
      {"\\\\server\\share\\f.zip", "\\\\server\\share\\", "f.zip"},
      {"C:\\a\\\\b", "C:\\a\\\\", "b"},
      {"dir/sub/f.txt", "", "dir/sub/f.txt"},  // a slash is no separator here
      {"C:\\a/b\\c", "C:\\a/b\\", "c"},
      {string("C:\\x\0y\\z", 8), string("C:\\x\0y\\", 7), "z"},
  };
  // In each row the two parts joined give the input again, so neither function may drop, add or
  // merge a separator.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryPart(c.path), c.directory);
    EXPECT_EQ(FileNamePart(c.path), c.name);
  }
}

TEST(PathText, BackslashesAndNuls) {
  EXPECT_EQ(ToBackslashes(""), "");
  EXPECT_EQ(ToBackslashes("docs/readme.txt"), "docs\\readme.txt");
  EXPECT_EQ(ToBackslashes("//a\\b/"), "\\\\a\\b\\");

  struct Case {
    string text;
    string trimmed;
  } cases[] = {
      {"", ""},
      {"C:\\Windows", "C:\\Windows"},
      {string("C:\\Windows\0\0\0", 13), "C:\\Windows"},
      {string("ab\0cd\0", 6), "ab"},
      {string("\0abc", 4), ""},
  };
  // Inputs with NULs carry an explicit length, because a plain literal would end at the first one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trimmed);
    EXPECT_EQ(TrimAtNul(c.text), c.trimmed);
  }
}

TEST(EnsureFolder, CreationFailuresAreIgnored) {
  string folder = FreshTestFolder();
  // A plain file takes the name "taken", so no folder can be made beneath it.
  FileOwner blocker(OpenFileHandle(folder + "taken", kCreateTruncated, kShareReadWrite));
  ASSERT_TRUE(blocker.IsOpen());
  blocker.Close();
  // The result is only the path text with a closing backslash; it does not tell whether the folder
  // exists.
  EXPECT_EQ(EnsureFolder(folder + "taken\\sub"), folder + "taken\\sub\\");
  EXPECT_TRUE(FileExists(folder + "taken"));
  EXPECT_FALSE(FolderExists(folder + "taken\\sub"));

  ASSERT_TRUE(MakeOneFolder(folder + "locked"));
  DenyWorldWrites(folder + "locked");
  EXPECT_EQ(EnsureFolder(folder + "locked\\a\\b"), folder + "locked\\a\\b\\");
  DenyWorldWrites("");
  // Looks at the outer of the two folders, so a half-made tree would show.
  EXPECT_FALSE(FolderExists(folder + "locked\\a"));

  EXPECT_EQ(EnsureFolder(""), "\\");
  EXPECT_EQ(EnsureFolder("C:"), "C:\\");
  EXPECT_EQ(EnsureFolder("C:\\bad<name\\x"), "C:\\bad<name\\x\\");
  string huge(200000, '\\');
  // Text that already ends in a backslash comes back unchanged, even with 200000 separators to
  // walk through.
  EXPECT_EQ(EnsureFolder(huge), huge);
}

TEST(Drives, FirstFixedDriveSkipsOtherTypes) {
  FreshTestFolder();
  struct Case {
    const char* what;
    char fixed;      // letter marked fixed, 0 for none
    bool cRemovable;
    const char* root;
  } cases[] = {
      {"the world's own C", 0, false, "C:\\"},
      {"an earlier fixed drive", 'A', false, "A:\\"},
      {"a later one when C is removable", 'E', true, "E:\\"},
      {"none fixed falls back to C", 0, true, "C:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fixed) SetWorldDriveType(c.fixed, kDriveFixed);
    if (c.cRemovable) SetWorldDriveType('C', kDriveRemovable);
    EXPECT_EQ(FirstFixedDrive(), c.root);
    // Without this, drive A from the second row would still win in the row that expects E.
    if (c.fixed) SetWorldDriveType(c.fixed, 0);
    SetWorldDriveType('C', 0);
  }
  SetWorldDriveType('D', kDriveCdRom);
  // Drive numbers count from 0 for A, so 3 is D.
  EXPECT_EQ(DriveTypeOf(3), static_cast<int16_t>(kDriveCdRom));
  SetWorldDriveType('D', 0);
  // The valid range is 0 to 25; -1 and 26 lie just outside it.
  for (int16_t n : {-1, 26, 200, 32767, -32768}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(DriveTypeOf(n), static_cast<int16_t>(kDriveNoRootDir));
  }
}
