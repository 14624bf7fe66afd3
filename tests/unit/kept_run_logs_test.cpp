// kept_run_logs_test.cpp: without /log= a run keeps its log in the temporary folder, named for the branding and its start, and only the ten newest stay.
#include "files/kept_run_logs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_line_run.h"
#include "app/unattended_run.h"
#include "files/run_log.h"
#include "forms/resource_ids.h"
#include "host/posix/posix_host.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/posix/posix_world.h"
#include "platform/system_folders.h"
#include "settings/setup_settings.h"
#include "support/test_files.h"
#include "support/test_world.h"

namespace {

using std::string;
using std::vector;

const SystemTime kStart = {2027, 1, 1, 4, 15, 20, 1, 250};

vector<string> FilesIn(const string& folder) {
  vector<string> names = PlatformListFiles(folder, 1000);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KeptRunLogsTest, TheNameHoldsThePrefixAndTheStartAndNothingWindowsRefuses) {
  const struct {
    const char* prefix;
    int n;
    const char* name;
  } cases[] = {
      {"Brightwater Software Setup", 1, "Brightwater Software Setup 2027-01-04 15-20-01.log"},
      {"Brightwater Software Setup", 2, "Brightwater Software Setup 2027-01-04 15-20-01 (2).log"},
      {"A/B: \"C\" <D>|E?*\\ Setup", 1, "A_B_ _C_ _D__E___ Setup 2027-01-04 15-20-01.log"},
      {"  Dots... ", 1, "Dots 2027-01-04 15-20-01.log"},
      {" Setup", 1, "Setup 2027-01-04 15-20-01.log"},
      {"", 1, "Setup 2027-01-04 15-20-01.log"},
      {"\t\x01", 1, "__ 2027-01-04 15-20-01.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.name, KeptRunLogName(c.prefix, kStart, c.n)) << c.prefix;
}

TEST(KeptRunLogsTest, ARunStartedInTheSameSecondGetsANameOfItsOwn) {
  const string folder = FreshTestFolder();
  ASSERT_TRUE(OpenKeptRunLog(folder, "Brightwater Software Setup", kStart));
  EXPECT_EQ(folder + "Brightwater Software Setup 2027-01-04 15-20-01.log", RunLogPath());
  LogEvent("the first run");
  ASSERT_TRUE(OpenKeptRunLog(folder, "Brightwater Software Setup", kStart));
  EXPECT_EQ(folder + "Brightwater Software Setup 2027-01-04 15-20-01 (2).log", RunLogPath());
  CloseRunLog();
  const string first = ReadFileOr(folder + "Brightwater Software Setup 2027-01-04 15-20-01.log", "");
  EXPECT_NE(string::npos, first.find("the first run"));
  EXPECT_FALSE(OpenKeptRunLog(folder + "missing\\", "Brightwater Software Setup", kStart));
  EXPECT_FALSE(RunLogOpen());
}

TEST(KeptRunLogsTest, TheTenNewestOfThePatternStayAndNothingElseIsTouched) {
  const string folder = FreshTestFolder();
  // Twelve older logs, oldest first: names match without regard to case, and
  // the numbers of one second count after the plain name, as numbers.
  const string prefix = "Brightwater Software Setup ";
  const vector<string> older = {
      "BRIGHTWATER SOFTWARE SETUP 2027-01-01 00-00-00.LOG", prefix + "2027-01-02 08-00-00.log",
      prefix + "2027-01-02 08-00-00 (2).log",                prefix + "2027-01-02 08-00-00 (9).log",
      prefix + "2027-01-02 08-00-00 (10).log",               prefix + "2027-01-03 10-00-00.log",
      prefix + "2027-01-03 11-00-00.log",                    prefix + "2027-01-03 12-00-00.log",
      prefix + "2027-01-03 13-00-00.log",                    prefix + "2027-01-03 14-00-00.log",
      prefix + "2027-01-04 09-00-00.log",                    prefix + "2027-01-04 15-20-00.log",
  };
  // Names near the pattern, and what else a temporary folder holds.
  const vector<string> others = {
      "Brightwater Software Setup notes.log",          "Brightwater Software Setup 2020-01-01 10-00-00.txt",
      "Other Setup 2020-01-01 10-00-00.log",           "Brightwater Software Setup 2020-01-01 10-00-0x.log",
      "Brightwater Software Setup 2020-01-01 10-00-00 (x).log", "Brightwater Software Setup 2020-01-01 10-00-00 copy.log",
      "Brightwater Software Setup2020-01-01 10-00-00.log", "~df1234.tmp",
  };
  for (const string& name : older) PlantFile(folder + name, "old");
  for (const string& name : others) PlantFile(folder + name, "other");
  ASSERT_TRUE(MakeOneFolder(folder + "Brightwater Software Setup 2000-01-01 00-00-00.log"));

  ASSERT_TRUE(OpenKeptRunLog(folder, "Brightwater Software Setup", kStart));
  CloseRunLog();
  vector<string> expected = others;
  for (size_t i = 3; i < older.size(); ++i) expected.push_back(older[i]);  // the nine newest before this run
  expected.push_back("Brightwater Software Setup 2027-01-04 15-20-01.log");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, FilesIn(folder));
  EXPECT_TRUE(FolderExists(folder + "Brightwater Software Setup 2000-01-01 00-00-00.log"));

  // Fewer than ten: none goes.
  const string few = FreshTestFolder();
  PlantFile(few + older[0], "old");
  ASSERT_TRUE(OpenKeptRunLog(few, "Brightwater Software Setup", kStart));
  CloseRunLog();
  EXPECT_EQ(2u, FilesIn(few).size());
}

// The runs that may change something keep a log in the temporary folder
// unless /log= names one; the usage and the removal's temporary copy do not.
TEST(KeptRunLogsTest, EveryRunButTheUsageAndTheTemporaryCopyKeepsOne) {
  ResetPosixHost();
  const SetupSettingsRecord saved = SetupSettings;
  SetWorldResourceString(IDS_PRODUCT_FAMILY, "Hollowmere Software");
  SetWorldResourceString(IDS_MACHINE_REGISTRY_ROOT, FreshTestKey());
  const string temp = PlatformTempDirectory();
  ASSERT_EQ("C:\\Windows\\Temp\\", temp);
  for (const string& name : FilesIn(temp)) DeleteOneFile(temp + name);

  EXPECT_EQ(kExitInstalled, RunFromCommandLine({"/quiet", "/?"}));
  EXPECT_EQ(kExitInstalled, RunFromCommandLine({"/removeafterexit=4321|" + FreshTestFolder() + "DARovad.exe"}));
  EXPECT_TRUE(FilesIn(temp).empty());
  const string named = FreshTestFolder() + "named.log";
  EXPECT_EQ(kExitWrongCommandLine, RunFromCommandLine({"/quiet", "/uninstall=Editor", "/log=" + named}));
  EXPECT_TRUE(FilesIn(temp).empty()) << "/log= is the run's only log";
  EXPECT_TRUE(FileExists(named));

  EXPECT_EQ(kExitWrongCommandLine, RunFromCommandLine({"/quiet", "/uninstall=Editor"}));
  const vector<string> kept = FilesIn(temp);
  ASSERT_EQ(1u, kept.size());
  EXPECT_EQ(0u, kept[0].find("Hollowmere Software Setup 20")) << kept[0];
  const string text = ReadFileOr(temp + kept[0], "");
  EXPECT_NE(string::npos, text.find("The program \"Editor\" is not installed.")) << text;
  EXPECT_NE(string::npos, text.find("Exit code 3")) << text;
  EXPECT_FALSE(RunLogOpen());
  SetMessageBoxAnswerer(nullptr);
  SetMessageBoxWatcher(nullptr);
  ResetPosixHost();
  SetupSettings = saved;
}

}  // namespace
