// toolkit_shell_test.cpp: program groups and shortcuts as the native world records them.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/posix/posix_toolkit.h"
#include "platform/posix/posix_world.h"
#include "platform/setup_toolkit.h"
#include "support/test_world.h"

namespace {

// The world is shared by the tests of one process: each takes a group of its own.
std::string FreshGroup() {
  // The folder path ends in a backslash, which must go before its last part can be cut out:
  // "C:\T\12\" gives "Group 12".
  std::string folder = FreshTestFolder();
  folder.pop_back();
  return "Group " + folder.substr(folder.find_last_of('\\') + 1);
}

bool IsFolder(const std::string& path) {
  uint32_t attributes = ReadPathAttributes(path);
  // A failed read is ruled out first, since its special value may have the folder bit set as well.
  return attributes != kInvalidAttributes && (attributes & kAttrDirectory);
}

}  // namespace

TEST(ToolkitShell, GroupsAreFoldersOfTheProgramsFolder) {
  std::string programs = StartMenuProgramsFolder();
  ASSERT_FALSE(programs.empty());
  // Callers append the group name directly, so the path must end in a backslash.
  EXPECT_EQ(programs.back(), '\\');
  std::string group = FreshGroup();
  EXPECT_NE(fCreateShellFolder(group), 0);
  EXPECT_TRUE(IsFolder(programs + group));
  EXPECT_NE(fCreateShellFolder(group), 0);  // made again on every run
  // Missing folders on the way are made too: Tools is created along with More.
  EXPECT_NE(fCreateShellFolder(group + "\\Tools\\More"), 0);
  EXPECT_TRUE(IsFolder(programs + group + "\\Tools\\More"));
}

TEST(ToolkitShell, ShortcutRecordsTargetArgumentsAndFolder) {
  std::string group = FreshGroup();
  std::string link = StartMenuProgramsFolder() + group + "\\Game.lnk";
  // The group is made when the shortcut comes first.
  ASSERT_NE(fCreateShellLink(group, "Game", "C:\\Program Files\\Game\\bin\\game.exe", "-x \"a b\""), 0);
  // No working folder is passed in; it is taken from the folder part of the target.
  WorldShellLink read;
  ASSERT_TRUE(ReadWorldShellLink(link, &read));
  EXPECT_EQ(read.target, "C:\\Program Files\\Game\\bin\\game.exe");
  EXPECT_EQ(read.arguments, "-x \"a b\"");
  EXPECT_EQ(read.workingFolder, "C:\\Program Files\\Game\\bin");

  // The same name again replaces the shortcut.
  ASSERT_NE(fCreateShellLink(group, "Game", "C:\\Other\\g.exe", ""), 0);
  ASSERT_TRUE(ReadWorldShellLink(link, &read));
  EXPECT_EQ(read.target, "C:\\Other\\g.exe");
  // Replacing leaves nothing of the first shortcut, so the old arguments are gone.
  EXPECT_EQ(read.arguments, "");
}

TEST(ToolkitShell, NamesThatLeaveTheGroupMakeNothing) {
  std::string group = FreshGroup();
  std::string programs = StartMenuProgramsFolder();
  // Names are refused when they are empty, climb with "..", contain a separator where none may
  // stand, name a drive or contain a NUL. The last case gives its length, as a plain literal would
  // end at "a".
  struct Case {
    std::string group;
    std::string link;
  } cases[] = {
      {group, ""},         {group, ".."},          {group, "..\\escaped"}, {group, "sub/escaped"},
      {group, "C:escaped"}, {"", "escaped"},        {"..", "escaped"},       {group + "\\..", "escaped"},
      {"\\" + group, "escaped"}, {group + "\\", "escaped"}, {"C:\\x", "escaped"}, {group, std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group + " | " + c.link);
    EXPECT_EQ(fCreateShellLink(c.group, c.link, "C:\\t.exe", ""), 0);
  }
  // A return of 0 is not enough: these are two places where a file could have landed, beside the
  // group and inside it.
  EXPECT_EQ(ReadPathAttributes(programs + "escaped.lnk"), kInvalidAttributes);
  EXPECT_EQ(ReadPathAttributes(programs + group + "\\escaped.lnk"), kInvalidAttributes);
  EXPECT_EQ(fCreateShellFolder(".."), 0);
  EXPECT_EQ(fCreateShellFolder(""), 0);
}

TEST(ToolkitShell, ADeniedProgramsFolderFailsQuietly) {
  std::string group = FreshGroup();
  // The denial holds for the whole process, so it is replaced below before other tests need the
  // folder.
  DenyWorldWrites(StartMenuProgramsFolder());
  // Failure shows only in the result 0; no box or exception comes with it.
  EXPECT_EQ(fCreateShellFolder(group), 0);
  EXPECT_EQ(fCreateShellLink(group, "Game", "C:\\g.exe", ""), 0);
  DenyWorldWrites("");
  EXPECT_FALSE(IsFolder(StartMenuProgramsFolder() + group));
}
