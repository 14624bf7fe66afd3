// setup_start_up_test.cpp: the start-up pieces: version text, host texts, the folder probe and the settings.
#include <gtest/gtest.h>

#include <string>

#include "app/folder_writable.h"
#include "host/posix/posix_host.h"
#include "transfer/host_parts.h"
#include "forms/setup_main.h"
#include "settings/setup_settings.h"
#include "app/start_up.h"
#include "app/unique_file_name.h"
#include "settings/user_agent_line.h"
#include "settings/version_text.h"
#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/own_module.h"
#include "platform/posix/posix_world.h"
#include "support/test_world.h"

using std::string;

namespace {

// The minor number is padded to at least two digits and the revision to at least four, so {1, 2,
// 0, 1} gives "1.02.0001". These are minimum widths: revision 10000 keeps its five digits. A
// revision of 0 drops the last group with its dot, as in "2.10".
TEST(VersionText, PadsMinorAndRevision) {
  struct Case {
    ModuleVersion version;
    const char* text;
  } cases[] = {
      {{1, 2, 0, 1}, "1.02.0001"},
      {{2, 10, 0, 0}, "2.10"},
      {{1, 12, 7, 0}, "1.12"},  // the third part never shows
      {{1, 5, 0, 10000}, "1.05.10000"},
      {{1, 0, 0, 999}, "1.00.0999"},
      {{0, 0, 0, 0}, "0.00"},
      {{65535, 65535, 0, 65535}, "65535.65535.65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, MakeVersionText(c.version));
  }
}

// The text from MakeVersionText goes in unchanged after the slash. The CR LF belongs to the line
// itself, so code that joins header lines must not add another.
TEST(VersionText, UserAgentLineEndsWithCrLf) {
  EXPECT_EQ("User-Agent: DARovad/1.02.0001\r\n", MakeUserAgentLine(MakeVersionText({1, 2, 0, 1})));
}

// Only the first colon separates, so "host:80:90" keeps "80:90" as its port. The port falls back
// to 80 both when there is no colon and when nothing follows it.
TEST(HostParts, SplitAtTheFirstColon) {
  struct Case {
    const char* text;
    const char* name;
    const char* port;
  } cases[] = {
      {"host:8080", "host", "8080"},
      {"host", "host", "80"},
      {"host:", "host", "80"},
      {"", "", "80"},
      {":", "", "80"},
      {":8080", "", "8080"},
      {"host:80:90", "host", "80:90"},  // the port is not checked
      {"host:abc", "host", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.name, HostNamePart(c.text));
    EXPECT_EQ(c.port, HostPortPart(c.text));
  }
}

// The four bytes "keep" let a test see later whether the file was overwritten. ASSERT needs a
// function returning void, and here it leaves only this helper: the calling test carries on after
// a failure.
void MakeFile(const string& path) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareNone));
  ASSERT_TRUE(file.IsOpen()) << path;
  ASSERT_TRUE(WriteFileAt(file.get(), 0, "keep", 4));
}

TEST(UniqueFileName, FirstNumberNotTakenByAFile) {
  string folder = FreshTestFolder();
  string stem = folder + "DARovad";
  EXPECT_EQ(stem + "[0].tmp", UniqueFileName(stem, ".tmp"));
  MakeFile(stem + "[0].tmp");
  MakeFile(stem + "[1].tmp");
  EnsureFolder(stem + "[2].tmp");  // a folder does not count as a file
  EXPECT_EQ(stem + "[2].tmp", UniqueFileName(stem, ".tmp"));
  EXPECT_EQ(stem + "[0].log", UniqueFileName(stem, ".log"));
}

// In a fresh folder the first free probe name is DARovad[0].tmp, so that is the name to look for
// afterwards.
TEST(IsFolderWritable, ProbesAndLeavesNothing) {
  string folder = FreshTestFolder();
  EXPECT_TRUE(IsFolderWritable(folder));
  EXPECT_FALSE(FileExists(folder + "DARovad[0].tmp"));
  // Without the trailing backslash too.
  EXPECT_TRUE(IsFolderWritable(folder.substr(0, folder.size() - 1)));
  EXPECT_FALSE(FileExists(folder + "DARovad[0].tmp"));
}

// With [0] taken the probe has to move on to [1] and remove it again. Reading "keep" back proves
// that the existing file was neither truncated nor replaced.
TEST(IsFolderWritable, TakenProbeNameIsLeftAlone) {
  string folder = FreshTestFolder();
  MakeFile(folder + "DARovad[0].tmp");
  EXPECT_TRUE(IsFolderWritable(folder));
  EXPECT_FALSE(FileExists(folder + "DARovad[1].tmp"));
  string kept;
  ASSERT_TRUE(ReadWholeFile(folder + "DARovad[0].tmp", &kept));
  EXPECT_EQ("keep", kept);
}

TEST(IsFolderWritable, FailuresGiveFalse) {
  string folder = FreshTestFolder();
  DenyWorldWrites(folder);
  EXPECT_FALSE(IsFolderWritable(folder));
  DenyWorldWrites("");
  EXPECT_FALSE(FileExists(folder + "DARovad[0].tmp"));

  EXPECT_FALSE(IsFolderWritable(""));
  EXPECT_FALSE(IsFolderWritable(folder + "missing\\"));
  // The explicit length of 6 keeps the embedded NUL and the "b" after it; without it the string
  // would end at "C:\a" and test an ordinary missing folder.
  EXPECT_FALSE(IsFolderWritable(string("C:\\a\0b", 6)));
}

// Filling the settings from the program's version and string table.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SetupSettings;
    ResetPosixHost();
    // This version differs from the {1, 2, 0, 1} that TearDown puts back, so a result of
    // "3.04.0056" can only come from the value set here.
    SetWorldOwnModule("C:\\setup\\DARovad.exe", {3, 4, 0, 56});
    // The array index is the resource id, so the leading entries are padding that puts the address
    // at id 6. Inserting or removing an entry shifts every later id.
    const char* strings[] = {"", "", "", "", "", "", "http://example.test:8321", "Hollowmere Software",
                             "Hollowmere Group", "", "HKEY_LOCAL_MACHINE\\Software\\Hollowmere\\"};
    for (int id = 6; id <= 10; ++id) SetWorldResourceString(id, strings[id]);
  }
  void TearDown() override {
    DenyWorldWrites("");
    // The range starts at 1 although SetUp begins at 6, because ShowsTheWizardWindowAndReturns
    // also sets string 1.
    for (int id = 1; id <= 10; ++id) SetWorldResourceString(id, "");
    SetWorldOwnModule("C:\\setup\\DARovad.exe", {1, 2, 0, 1});
    SetupSettings = saved_;
  }
  SetupSettingsRecord saved_;
};

TEST_F(StartUp, FillsEverySetting) {
  // Starting from a fresh record keeps values filled in by an earlier test from satisfying the
  // checks below.
  SetupSettings = SetupSettingsRecord();
  SetupSettings.InstallSucceeded = false;
  FillSetupSettings();
  EXPECT_EQ("3.04.0056", SetupSettings.VersionText);
  EXPECT_EQ("User-Agent: DARovad/3.04.0056\r\n", SetupSettings.UserAgentLine);
  // String 6 becomes the base address, 7 the default folder name, 8 the start menu group and 10
  // the machine registry root.
  EXPECT_EQ("http://example.test:8321", SetupSettings.BaseUrl);
  EXPECT_EQ("Hollowmere Software", SetupSettings.DefaultFolderName);
  EXPECT_EQ("Hollowmere Group", SetupSettings.StartMenuGroup);
  EXPECT_EQ("HKEY_LOCAL_MACHINE\\Software\\Hollowmere\\", SetupSettings.MachineRegistryRoot);
  EXPECT_TRUE(SetupSettings.SystemFolderWritable);
  EXPECT_FALSE(FileExists(SystemFolder() + "DARovad[0].tmp"));
  // The load handler sets it, not the start-up.
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
}

TEST_F(StartUp, SystemFolderThatRefusesWrites) {
  // The refusal must be in place before FillSetupSettings, which probes the folder and stores the
  // answer. TearDown also resets it when the expectation fails.
  DenyWorldWrites(SystemFolder());
  FillSetupSettings();
  EXPECT_FALSE(SetupSettings.SystemFolderWritable);
}

// The test never calls FillSetupSettings, so the version text shows that StartSetup fills the
// settings itself. The caption is string 1 followed by " Setup". The window is still visible and
// no quit has been requested when the call returns, so StartSetup does not wait for the wizard to
// finish.
TEST_F(StartUp, ShowsTheWizardWindowAndReturns) {
  SetWorldResourceString(1, "Hollowmere Software");
  SetupMain& window = StartSetup();
  EXPECT_EQ("3.04.0056", SetupSettings.VersionText);
  EXPECT_TRUE(window.IsVisible());
  EXPECT_EQ("Hollowmere Software Setup", window.caption);
  EXPECT_FALSE(HostQuitRequested());
  EXPECT_TRUE(UnexpectedMessageBoxes().empty());
}

}  // namespace
