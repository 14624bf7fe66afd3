// file_helpers_contract_test.cpp: file helpers and folder macros agree with what the platform reports.
#include <gtest/gtest.h>

#include <string>

#include "files/file_helpers.h"
#include "installer/path_macros.h"
#include "platform/file_system.h"
#include "platform/system_folders.h"
#include "registry/registry_ops.h"
#include "support/test_world.h"
#include "text/text_helpers.h"

using std::string;

namespace {

// Makes a file of one byte and gives it the attributes only after closing it, so a read-only
// attribute cannot get in the way of the write. False when any step failed.
bool MakeFile(const string& path, uint32_t attributes) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  if (!file.IsOpen() || !WriteFileAt(file.get(), 0, "x", 1)) return false;
  file.Close();
  return attributes == kAttrNormal || WritePathAttributes(path, attributes);
}

// Folder texts from these helpers must end with a backslash, so that a name can be appended
// directly; both that and the folder's existence are checked.
bool IsFolderText(const string& text) { return EndsWith(text, "\\") && FolderExists(text); }

}  // namespace

TEST(FileHelpersContract, ExistenceTests) {
  string folder = FreshTestFolder();
  ASSERT_TRUE(MakeFile(folder + "plain.txt", kAttrNormal));
  ASSERT_TRUE(MakeFile(folder + "hidden.txt", kAttrHidden));
  ASSERT_TRUE(MakeFile(folder + "readonly.txt", kAttrReadOnly));
  ASSERT_TRUE(MakeFile(folder + "system.txt", kAttrSystem | kAttrHidden));
  ASSERT_TRUE(MakeOneFolder(folder + "sub"));
  // Each path is put to both helpers, so a file that passes for a folder, or the reverse, fails as
  // well. The list includes another letter case, a path through a missing folder, a path below a
  // file, and names with characters that Windows forbids or treats as wildcards.
  struct Case {
    string path;
    bool file;
    bool folder;
  } cases[] = {
      {folder + "plain.txt", true, false},
      {folder + "PLAIN.TXT", true, false},
      {folder + "hidden.txt", true, false},
      {folder + "readonly.txt", true, false},
      {folder + "system.txt", true, false},
      {folder + "sub", false, true},
      {folder + "sub\\", false, true},
      {folder, false, true},
      {folder + "missing.txt", false, false},
      {folder + "missing\\plain.txt", false, false},
      {folder + "plain.txt\\inner", false, false},
      {folder + "pla*.txt", false, false},
      {folder + "a<b", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExists(c.path), c.file);
    EXPECT_EQ(FolderExists(c.path), c.folder);
  }
  // A read-only file refuses deletion, so the attribute is taken off before the test ends.
  WritePathAttributes(folder + "readonly.txt", kAttrNormal);
}

TEST(FileHelpersContract, EnsureFolderMakesTheWholeTree) {
  string folder = FreshTestFolder();
  // The returned text ends with a backslash although the argument has none; line by line below,
  // each level of the tree must exist.
  EXPECT_EQ(EnsureFolder(folder + "a\\b\\c"), folder + "a\\b\\c\\");
  EXPECT_TRUE(FolderExists(folder + "a\\"));
  EXPECT_TRUE(FolderExists(folder + "a\\b\\"));
  EXPECT_TRUE(FolderExists(folder + "a\\b\\c\\"));

  ASSERT_TRUE(MakeFile(folder + "a\\b\\keep.txt", kAttrNormal));
  // With or without a trailing backslash the argument gives the same text, and never a doubled
  // backslash.
  EXPECT_EQ(EnsureFolder(folder + "a\\b"), folder + "a\\b\\");
  EXPECT_EQ(EnsureFolder(folder + "a\\b\\"), folder + "a\\b\\");
  EXPECT_TRUE(FileExists(folder + "a\\b\\keep.txt")) << "an existing folder is left as it is";

  // A file in the way cannot become a folder; the text comes back all the same.
  EXPECT_EQ(EnsureFolder(folder + "a\\b\\keep.txt\\x"), folder + "a\\b\\keep.txt\\x\\");
  // The file in the way must survive the attempt, and no folder may appear below it. The returned
  // text alone therefore does not tell whether the folder exists.
  EXPECT_TRUE(FileExists(folder + "a\\b\\keep.txt"));
  EXPECT_FALSE(FolderExists(folder + "a\\b\\keep.txt\\x"));

  // Each round adds 7 characters, so a shorter start ends between 230 and 236. That is long, yet
  // still below the 248 characters at which Windows by default refuses to make a folder.
  string deep = folder;
  while (deep.size() < 230) deep += "nested\\";
  EXPECT_EQ(EnsureFolder(deep), deep);
  EXPECT_TRUE(FolderExists(deep)) << deep.size() << " characters deep";
}

TEST(FileHelpersContract, LongPathName) {
  string folder = FreshTestFolder();
  ASSERT_TRUE(MakeOneFolder(folder + "A Long Folder Name"));
  ASSERT_TRUE(MakeFile(folder + "A Long Folder Name\\a long file name.text", kAttrNormal));
  string existing = LongPathName(folder + "A Long Folder Name\\a long file name.text");
  // Only the end is compared, because the test folder's own part may come back in another form
  // than it was given.
  EXPECT_TRUE(EndsWith(existing, "\\A Long Folder Name\\a long file name.text")) << existing;
  EXPECT_TRUE(FileExists(existing));

  // A path that cannot be resolved comes back unchanged, be it absolute, empty or relative.
  for (const string& missing : {folder + "no such folder\\file.text", string(""), string("relative-missing")}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(LongPathName(missing), missing);
  }
}

TEST(FileHelpersContract, WellKnownFoldersAndTheFirstFixedDrive) {
  string windows = WindowsFolder();
  string system = SystemFolder();
  EXPECT_TRUE(IsFolderText(windows)) << windows;
  EXPECT_TRUE(IsFolderText(system)) << system;
  EXPECT_TRUE(EqualNoCase(system.substr(0, windows.size()), windows)) << "the system folder lies in Windows";
  // Where a run keeps its log without /log=.
  string temp = PlatformTempDirectory();
  EXPECT_TRUE(IsFolderText(temp)) << temp;

  string drive = FirstFixedDrive();
  ASSERT_EQ(drive.size(), 3u);
  EXPECT_EQ(drive.substr(1), ":\\");
  EXPECT_EQ(DriveTypeOf(static_cast<int16_t>(drive[0] - 'A')), 3);
  for (char letter = 'A'; letter < drive[0]; ++letter) EXPECT_NE(DriveTypeOf(letter - 'A'), 3) << letter;
  EXPECT_TRUE(FolderExists(drive));
}

TEST(FileHelpersContract, MacrosNameThePlatformsFolders) {
  const string currentVersion = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
  string windows = WindowsFolder();
  // The expected folders are read from the registry instead of being written out, so the test also
  // holds on a machine that keeps them elsewhere.
  string programFiles =
      WithTrailingBackslash(GetRegValue(currentVersion + "ProgramFilesDir", FirstFixedDrive()).AsText());
  string commonFiles = WithTrailingBackslash(GetRegValue(currentVersion + "CommonFilesDir", windows).AsText());

  EXPECT_EQ(ExpandPathMacros("$(programfiles)"), programFiles);
  EXPECT_EQ(ExpandPathMacros("$(commonfiles)"), commonFiles);
  // The macro's value already ends with a backslash, so the rest of the text follows it without a
  // separator.
  EXPECT_EQ(ExpandPathMacros("$(winpath)Fonts"), windows + "Fonts");
  // The last entry brings its own trailing backslash, because IsFolderText refuses a text without
  // one.
  for (const char* macro : {"$(programfiles)", "$(commonfiles)", "$(fonts)", "$(winpath)Fonts\\"}) {
    SCOPED_TRACE(macro);
    EXPECT_TRUE(IsFolderText(ExpandPathMacros(macro))) << ExpandPathMacros(macro);
  }
}
