// one_setup_test.cpp: one setup at a time: the lock's name, a second run that waits its time or gives up with 1618, and a second wizard that points at the first.
#include "app/one_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line_run.h"
#include "app/unattended_run.h"
#include "files/run_log.h"
#include "forms/resource_ids.h"
#include "host/posix/posix_front_window.h"
#include "host/posix/posix_host.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/posix/posix_setup_lock.h"
#include "platform/posix/posix_world.h"
#include "platform/setup_lock.h"
#include "settings/setup_settings.h"
#include "support/test_world.h"

namespace {

using std::string;

const char kRoot[] = "HKEY_LOCAL_MACHINE\\Software\\Hollowmere\\";
const char kFamily[] = "Hollowmere Software";
const char kRunning[] = "Another setup of Hollowmere Software is running";

string ReadText(const string& path) {
  string text;
  ReadWholeFile(path, &text);
  return text;
}

class OneSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    saved_ = SetupSettings;
    SetWorldResourceString(IDS_MACHINE_REGISTRY_ROOT, kRoot);
    SetWorldResourceString(IDS_PRODUCT_FAMILY, kFamily);
    SetupSettings.MachineRegistryRoot = kRoot;
    SetupSettings.ProductFamily = kFamily;
    log_ = FreshTestFolder() + "run.log";
  }
  void TearDown() override {
    CloseRunLog();
    SetMessageBoxAnswerer(nullptr);
    SetMessageBoxWatcher(nullptr);
    ResetPosixHost();
    SetupSettings = saved_;
  }
  void HeldElsewhere(bool held) { HoldSetupLockElsewhere(SetupLockName(kFamily), held); }

  SetupSettingsRecord saved_;
  string log_;
};

TEST_F(OneSetupTest, TheNameIsTheBrandingsInGlobalAndTheSystemTakesIt) {
  struct Case {
    string family;
    string name;
  } cases[] = {
      {"Hollowmere Software", "Global\\DARovad Setup Hollowmere Software"},
      {"Brightwater Software", "Global\\DARovad Setup Brightwater Software"},
      {"A\\B", "Global\\DARovad Setup A/B"},
      {string(300, 'x'), "Global\\DARovad Setup " + string(160, 'x')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.name, SetupLockName(c.family));
    EXPECT_EQ(kSetupLockTaken, TakeSetupLock(SetupLockName(c.family), 0)) << c.name;
    EXPECT_EQ(kSetupLockTaken, TakeSetupLock(SetupLockName(c.family), 0)) << "the holder takes it again";
  }
  EXPECT_EQ(kSetupLockFailed, TakeSetupLock("Global\\A\\B", 0));
}

// The whole run: the wait is the virtual clock's, and the run never starts.
TEST_F(OneSetupTest, AQuietRunWaitsItsTimeThenGivesUpWith1618) {
  HeldElsewhere(true);
  const long long start = VirtualClockNow();
  EXPECT_EQ(kExitAnotherSetup, RunFromCommandLine({"/quiet", "/programs=all", "/wait=5", "/log=" + log_}));
  EXPECT_EQ(5000, VirtualClockNow() - start);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  const string text = ReadText(log_);
  for (const string& line : {string(kRunning) + ": waiting for it to end, at most 5 seconds.",
                             string(kRunning) + " after 5 seconds: this run gives up.", string("Exit code 1618")})
    EXPECT_NE(string::npos, text.find(line)) << line << "\n" << text;
  EXPECT_EQ(string::npos, text.find("Base URL")) << "the install never started";

  // /wait=0 only tries; a removal waits as an install does.
  const long long again = VirtualClockNow();
  EXPECT_EQ(kExitAnotherSetup, RunFromCommandLine({"/quiet", "/uninstall=Editor", "/wait=0"}));
  EXPECT_EQ(again, VirtualClockNow());
}

TEST_F(OneSetupTest, AWaitingRunGoesOnOnceTheOtherEnds) {
  HeldElsewhere(true);
  static int key;
  StartClockTimer(&key, &key, 2000, [](void* k) {
    HoldSetupLockElsewhere(SetupLockName(kFamily), false);
    StopClockTimer(k);
  });
  CommandLineChoices passive;
  passive.passive = true;
  ASSERT_TRUE(OpenRunLog(log_));
  const long long start = VirtualClockNow();
  EXPECT_TRUE(HoldOneSetup(passive));
  CloseRunLog();
  EXPECT_GE(VirtualClockNow() - start, 2000);
  EXPECT_LT(VirtualClockNow() - start, 3000);
  EXPECT_NE(string::npos, ReadText(log_).find("The other setup has ended; this one goes on."));
}

// Attended, nobody waits: the other's wizard window comes forward, or a box
// says what is going on when the other runs without one.
TEST_F(OneSetupTest, ASecondWizardPointsAtTheFirstOrSaysWhyItEnds) {
  HeldElsewhere(true);
  SetOtherSetupWindow("Hollowmere Software Setup");
  const long long start = VirtualClockNow();
  EXPECT_FALSE(HoldOneSetup(CommandLineChoices()));
  EXPECT_EQ(std::vector<string>{"Hollowmere Software Setup"}, SetupWindowsBroughtToFront());
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_EQ(start, VirtualClockNow());

  SetOtherSetupWindow("");
  ExpectMessageBox(string(kRunning) + ". Wait until it has finished, then start this setup again.",
                   kBoxOk | kBoxIconExclamation, kAnswerOk);
  EXPECT_EQ(kExitAnotherSetup, RunFromCommandLine({"/uninstall=Editor"}));
  EXPECT_TRUE(UnexpectedMessageBoxes().empty());
  EXPECT_TRUE(PendingMessageBoxes().empty());
}

TEST_F(OneSetupTest, TheUsageAndTheRemovalsTemporaryCopyTakeNoLock) {
  HeldElsewhere(true);
  EXPECT_EQ(kExitInstalled, RunFromCommandLine({"/quiet", "/?"}));
  const string copy = FreshTestFolder() + "DARovad.exe";
  EXPECT_EQ(kExitInstalled, RunFromCommandLine({"/removeafterexit=4321|" + copy}));
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

}  // namespace
