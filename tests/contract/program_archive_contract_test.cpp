// program_archive_contract_test.cpp: program archives installed into folders with their Start-menu shortcut, on both platforms.
#include <gtest/gtest.h>

#include <chrono>

#include "settings/setup_settings.h"
#include "contract/zip_fixture_archives.h"
#include "files/file_helpers.h"
#include "installer/program_archive.h"
#include "platform/file_system.h"
#include "platform/setup_toolkit.h"
#include "support/test_world.h"
#include "files/file_modified_time.h"
#ifndef _WIN32
#include "platform/posix/posix_toolkit.h"
#endif

namespace {

// Installs small fixture archives into a folder that does not exist yet and checks the unpacked
// contents, the Start-menu group and the link in it. The installer reads the group's name from the
// global SetupSettings and reports through its InstallSucceeded flag, so the fixture sets both
// before a test and puts the group name back afterwards. Links are read back and compared by
// target on the native platform; under Windows both sides of the comparison become "exists", which
// checks presence alone.
std::string Contents(const std::string& path) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(path, &text)) << path;
  return text;
}

class ProgramArchive : public testing::Test {
 protected:
  void SetUp() override {
    // The flag is shared by the whole process, so it starts as true here; a test that reads true
    // afterwards knows that the installation did not clear it.
    SetupSettings.InstallSucceeded = true;
    savedGroup = SetupSettings.StartMenuGroup;
    folder = FreshTestFolder();
    dest = folder + "dest\\";
    // The closing backslash goes first, or find_last_of would find it and leave an empty name. A
    // folder ending in "\12\" gives "12".
    std::string name = folder.substr(0, folder.size() - 1);
    // The Start menu outlives the test folders in a kept Wine prefix, where
    // the folder's number comes round again: the clock tells runs apart.
    SetupSettings.StartMenuGroup = "Maker " + name.substr(name.find_last_of('\\') + 1) + "-" +
                                   std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    group = StartMenuProgramsFolder() + SetupSettings.StartMenuGroup;
  }
  void TearDown() override { SetupSettings.StartMenuGroup = savedGroup; }

  // The shortcut's target when the link exists (natively read back; under
  // Windows the link's own reading is the toolkit's test), "" when missing.
  std::string LinkTarget(const std::string& linkName) {
    std::string path = group + "\\" + linkName + ".lnk";
    // A missing link is an ordinary answer, not a failure: tests compare with "" where no shortcut
    // may be made.
    if (!FileExists(path)) return "";
#ifndef _WIN32
    WorldShellLink link;
    EXPECT_TRUE(ReadWorldShellLink(path, &link)) << path;
    return link.target;
#else
    return "exists";
#endif
  }
  std::string Expected(const std::string& path) {
#ifndef _WIN32
    // The link's target is compared in the long form of the path, so the expected path goes
    // through the same conversion.
    return LongPathName(path);
#else
    (void)path;
    return "exists";
#endif
  }

  std::string savedGroup;
  std::string folder;
  std::string dest;
  std::string group;
};

TEST(ProgramExecutableNameRule, FromTheArchiveNameUnlessGiven) {
  // Without a given name the last four characters are cut off, whatever they are, and ".exe" is
  // added: "Game.Setup.ZIP" keeps "Game.Setup", while "abcd" and the shorter "abc" leave nothing.
  // A given name is returned as it stands, folder included.
  struct Case { const char* archive; const char* given; const char* name; } cases[] = {
      {"C:\\down\\game.zip", "", "game.exe"},
      {"C:\\down\\game.zip", "bin\\play.exe", "bin\\play.exe"},
      {"C:\\down\\Game.Setup.ZIP", "", "Game.Setup.exe"},
      {"C:\\down\\abc", "", ".exe"},
      {"C:\\down\\abcd", "", ".exe"},
      {"", "", ".exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    EXPECT_EQ(ProgramExecutableName(c.archive, c.given), c.name);
  }
}

TEST_F(ProgramArchive, WithoutExeFileTheShortcutGoesToTheArchivesNamesake) {
  InstallProgramArchive(FixtureArchive("game.zip", folder), dest, "Top Game", "", true);
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  EXPECT_EQ(Contents(dest + "game.exe"), "MZ top game");
  EXPECT_EQ(Contents(dest + "data\\level.txt"), "level one");
  EXPECT_TRUE(FolderExists(group));
  EXPECT_EQ(LinkTarget("Top Game"), Expected(dest + "game.exe"));
}

TEST_F(ProgramArchive, ExeFileMatchesOnlyItsExactEntryName) {
  // The name is compared with the entry name as a backslash path, letter for letter: a slash,
  // another case or a missing folder part finds no entry. The files are unpacked all the same;
  // what is left out is the shortcut.
  struct Case { const char* exeFile; bool linked; } cases[] = {
      {"bin\\game.exe", true},
      {"bin/game.exe", false},
      {"BIN\\game.exe", false},
      {"game.exe", false},
      {"", false},  // layout.exe is no entry of layout.zip
  };
  std::string archive = FixtureArchive("layout.zip", folder);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exeFile);
    // A new link name in each round keeps the link made by the first case from answering for the
    // later ones.
    std::string linkName = "Link " + std::to_string(n++);
    InstallProgramArchive(archive, dest, linkName, c.exeFile, true);
    EXPECT_EQ(Contents(dest + "bin\\game.exe"), "MZ game");
    EXPECT_EQ(LinkTarget(linkName), c.linked ? Expected(dest + "bin\\game.exe") : "");
  }
}

TEST_F(ProgramArchive, NoShortcutWithoutIconsOrLinkName) {
  std::string archive = FixtureArchive("game.zip", folder);
  // The first call has a link name but no wish for icons, the second the reverse. Neither may
  // leave the group folder behind, since it is needed for a shortcut alone.
  InstallProgramArchive(archive, dest, "Top Game", "", false);
  InstallProgramArchive(archive, dest, "", "", true);
  EXPECT_EQ(Contents(dest + "game.exe"), "MZ top game");
  EXPECT_FALSE(FolderExists(group));
}

TEST_F(ProgramArchive, OnlyOlderFilesAreReplacedAndANewerExeStillGetsItsShortcut) {
  EnsureFolder(dest + "data\\");
  ASSERT_TRUE(FolderExists(dest + "data"));
  WriteFileWithText(dest + "game.exe", "newer game");
  WriteFileWithText(dest + "data\\level.txt", "older level");
  // The dates are set after writing, which would replace them. They are local because ZIP entries
  // carry local times. The archive's game.exe must not be newer than the start of 2006, and its
  // level.txt must be newer than 08:09:09 on 7 June 2005.
  SetFileModifiedTimeLocal(dest + "game.exe", LocalMoment(2006, 1, 1, 0, 0, 0));
  SetFileModifiedTimeLocal(dest + "data\\level.txt", LocalMoment(2005, 6, 7, 8, 9, 9));

  InstallProgramArchive(FixtureArchive("game.zip", folder), dest, "Top Game", "", true);
  EXPECT_EQ(Contents(dest + "game.exe"), "newer game");
  EXPECT_EQ(Contents(dest + "data\\level.txt"), "level one");
  EXPECT_EQ(LinkTarget("Top Game"), Expected(dest + "game.exe"));
}

TEST_F(ProgramArchive, ANameAlreadyWrittenInAnotherCaseIsFoundAndTheOlderEntryLeftOut) {
  InstallProgramArchive(FixtureArchive("cases.zip", folder), dest, "", "", true);
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  // The contents show which entry won: the file written first stays under its name, and the older
  // entry differing in case does not overwrite it. The entry b\two.txt has no such twin and is
  // written normally.
  EXPECT_EQ(Contents(dest + "same.txt"), "first");
  EXPECT_EQ(Contents(dest + "a\\one.txt"), "first");
  EXPECT_EQ(Contents(dest + "b\\two.txt"), "other");
}

TEST_F(ProgramArchive, AMissingOrUnreadableArchiveInstallsNothingSilently) {
  for (const char* name : {"missing.zip", "notzip.zip"}) {
    SCOPED_TRACE(name);
    // The missing archive gets a bare path because no fixture is to be made for it; the other is a
    // real file that is not a ZIP.
    std::string archive = std::string(name) == "missing.zip" ? folder + name : FixtureArchive(name, folder);
    InstallProgramArchive(archive, dest, "Link", "", true);
    // The flag stays true although nothing was installed, so a caller cannot learn of an
    // unreadable archive from it. Neither the destination nor the group may have been created on
    // the way.
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
    EXPECT_FALSE(FolderExists(dest));
    EXPECT_FALSE(FolderExists(group));
  }
}

}  // namespace
