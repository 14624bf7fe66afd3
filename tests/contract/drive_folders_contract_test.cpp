// drive_folders_contract_test.cpp: each drive's current folder and folder listings behave like Windows on both platforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "platform/system_folders.h"
#include "support/test_world.h"

namespace {

// Only the first character counts, so "c:\a" and "C:\b" are on the same drive, while an empty path
// matches nothing. The cast is needed because toupper is undefined for negative char values.
bool SameDrive(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() &&
         std::toupper(static_cast<unsigned char>(a[0])) == std::toupper(static_cast<unsigned char>(b[0]));
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Puts the current directory back whatever a test did to it.
class KeepCurrentDirectory {
 public:
  // The directory is saved on construction and restored by the destructor, so it comes back even
  // when a failed ASSERT leaves the test early.
  KeepCurrentDirectory() : saved_(PlatformCurrentDirectory()) {}
  ~KeepCurrentDirectory() { PlatformSetCurrentDirectory(saved_); }
  const std::string& saved() const { return saved_; }

 private:
  std::string saved_;
};

}  // namespace

// Three folders and one file are made; the hidden folder and the file must both be missing from
// the list.
TEST(DriveFoldersContract, ListsSubfoldersButNotFilesHiddenOnesOrDots) {
  const std::string folder = FreshTestFolder();
  for (const char* name : {"beta", "Alpha", "secret"}) ASSERT_TRUE(MakeOneFolder(folder + name));
  ASSERT_TRUE(WritePathAttributes(folder + "secret", kAttrHidden));
  // The temporary owner closes the handle at the end of the statement, which leaves an empty file
  // behind.
  FileOwner(OpenFileHandle(folder + "file.txt", kCreateTruncated, kShareReadWrite));

  std::vector<std::string> names = PlatformListSubfolders(folder, 100);
  // The order of the listing is not part of the contract, so the names are sorted first. Bytes are
  // compared, which puts "Alpha" before "beta".
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"Alpha", "beta"}), names);
  // Without the trailing backslash too; a cap keeps only that many.
  EXPECT_EQ(2u, PlatformListSubfolders(folder.substr(0, folder.size() - 1), 100).size());
  EXPECT_EQ(1u, PlatformListSubfolders(folder, 1).size());
  // A cap of 0, a missing folder, a file's path and an empty path all give an empty list rather
  // than an error.
  EXPECT_TRUE(PlatformListSubfolders(folder, 0).empty());
  EXPECT_TRUE(PlatformListSubfolders(folder + "missing", 100).empty());
  EXPECT_TRUE(PlatformListSubfolders(folder + "file.txt", 100).empty());
  EXPECT_TRUE(PlatformListSubfolders("", 100).empty());
}

TEST(DriveFoldersContract, ADrivesFolderIsTheCurrentDirectoryOnlyOnTheCurrentDrive) {
  KeepCurrentDirectory keep;
  const std::string folder = FreshTestFolder();
  const std::string inside = folder + "inside";
  ASSERT_TRUE(MakeOneFolder(inside));
  // Sets the folder of the drive that the path names, which need not be the current drive.
  ASSERT_TRUE(PlatformSetDriveFolder(inside));
  EXPECT_EQ(Upper(inside), Upper(PlatformDriveFolder(inside[0])));
  // Which branch runs depends on whether the test folder lies on the drive that was current at the
  // start.
  if (SameDrive(inside, keep.saved())) {
    EXPECT_EQ(Upper(inside), Upper(PlatformCurrentDirectory()));
  } else {
    // Another drive keeps its own folder; the current drive and directory stay.
    EXPECT_EQ(keep.saved(), PlatformCurrentDirectory());
    EXPECT_EQ(Upper(keep.saved()), Upper(PlatformDriveFolder(keep.saved()[0])));
  }
  // A folder that is not there changes nothing.
  const std::string before = PlatformCurrentDirectory();
  // The refusal must leave both the drive's folder and the current directory as they were, which
  // the next two checks compare.
  EXPECT_FALSE(PlatformSetDriveFolder(folder + "missing"));
  EXPECT_EQ(Upper(inside), Upper(PlatformDriveFolder(inside[0])));
  EXPECT_EQ(before, PlatformCurrentDirectory());
  // A removed folder leaves its drive readable at some folder of its own.
  if (!SameDrive(inside, keep.saved())) {
    // Tried only on another drive, because on the current drive this folder is the process's
    // current directory.
    ASSERT_TRUE(RemoveOneFolder(inside));
    const std::string now = PlatformDriveFolder(inside[0]);
    EXPECT_TRUE(SameDrive(now, inside)) << now;
    EXPECT_TRUE(FolderExists(now)) << now;
  }
}

TEST(DriveFoldersContract, TextsThatNameNoDriveFolderAreRefused) {
  KeepCurrentDirectory keep;
  // A digit, a NUL, a colon and a backslash are no drive letters, so there is no folder to tell.
  for (char letter : {'1', '\0', ':', '\\'}) EXPECT_EQ("", PlatformDriveFolder(letter));
  // In turn: nothing, a relative name, a drive without a folder, a path relative to a drive's
  // folder, and a network share. Only a drive with a full path from its root is accepted.
  for (const char* text : {"", "inside", "C:", "C:inside", "\\\\server\\share\\x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(PlatformSetDriveFolder(text));
  }
  // Compared without Upper, since after nothing but refusals the text must be exactly the saved
  // one.
  EXPECT_EQ(keep.saved(), PlatformCurrentDirectory());
}

// The counterpart of the subfolder listing with one difference: a hidden file is listed, while a
// hidden folder is not.
TEST(DriveFoldersContract, ListsFilesHiddenOnesTooButNoFolders) {
  const std::string folder = FreshTestFolder();
  ASSERT_TRUE(MakeOneFolder(folder + "sub"));
  for (const char* name : {"b.txt", "A.TXT", "hidden.txt"})
    FileOwner(OpenFileHandle(folder + name, kCreateTruncated, kShareReadWrite));
  ASSERT_TRUE(WritePathAttributes(folder + "hidden.txt", kAttrHidden));

  std::vector<std::string> names = PlatformListFiles(folder, 100);
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"A.TXT", "b.txt", "hidden.txt"}), names);
  EXPECT_EQ(3u, PlatformListFiles(folder.substr(0, folder.size() - 1), 100).size());
  // Three files are there, so a cap of 2 really cuts the list.
  EXPECT_EQ(2u, PlatformListFiles(folder, 2).size());
  EXPECT_TRUE(PlatformListFiles(folder, 0).empty());
  // The folder exists but is empty, which gives the same result as a missing one.
  EXPECT_TRUE(PlatformListFiles(folder + "sub", 100).empty());
  EXPECT_TRUE(PlatformListFiles(folder + "missing", 100).empty());
  EXPECT_TRUE(PlatformListFiles("", 100).empty());
}
