// net_fault_download_test.cpp: DownloadFile against nginx through a slow, lossy link that tools/net-faults makes in network namespaces and breaks mid-body, natively and under Wine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/setup_main.h"
#include "app/setup_settings.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "support/download_wizard.h"
#include "support/meanwhile.h"
#include "support/served_files.h"
#include "support/test_files.h"
#include "support/test_servers.h"
#include "support/test_world.h"
#ifndef _WIN32
#include "platform/posix/posix_host.h"
#endif

using std::string;

namespace {

const char* const kMissing = "<missing>";
// 32 MiB of random bytes, made by tools/net-faults.
const char* const kLarge = "/files/large.bin";
// Where the tests break the link: well inside the file, and past the first round trips.
const int64_t kCutAt = 4 * 1024 * 1024;
const char* const kTimedOut = "Operation timed out";
const char* const kCouldNotConnect =
    "Could not connect.  Click Retry to try downloading the file again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";
const int kChoiceStyle = kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2;

int64_t LengthOf(const string& path) {
  int64_t size = 0, stamp = 0;
  return ReadFileStamp(path, &size, &stamp) ? size : -1;
}

class NetFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestServersRunning()) << "run through tools/net-faults run DIR ...";
    // 150 ms each way, as the run measured it.
    ASSERT_GE(LinkRoundTrip(), 295);
#ifndef _WIN32
    ResetPosixHost();
#else
    // Every box is answered with Ignore (or closed), so that an unexpected one
    // fails the test instead of hanging it.
    StartIgnoringMessageBoxes();
#endif
    saved_ = SetupSettings;
    install_ = FreshTestFolder();
    w_ = ShowDownloadWizard("User-Agent: DARovad/1.2.0\r\n", install_);
  }
  void TearDown() override {
    EXPECT_TRUE(SwitchLinkFault("restore"));
#ifndef _WIN32
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
    EXPECT_TRUE(PendingMessageBoxes().empty());
#else
    std::vector<string> boxes = StopIgnoringMessageBoxes();
    EXPECT_EQ(expectedBoxes_.size(), boxes.size());
    // Wine's box may break the lines its own way: the first line must lead.
    for (size_t i = 0; i < boxes.size() && i < expectedBoxes_.size(); ++i) {
      string first = expectedBoxes_[i].substr(0, expectedBoxes_[i].find('\r'));
      EXPECT_EQ(0u, boxes[i].find(first)) << boxes[i];
    }
#endif
    w_.reset();
    SetupSettings = saved_;
  }

  // The box the user answers; under Wine the box watcher gives Ignore, or
  // closes a box without that button.
  void ExpectBox(const string& text, int style, int answer) {
#ifndef _WIN32
    ExpectMessageBox(text, style, answer);
#else
    (void)style;
    (void)answer;
    expectedBoxes_.push_back(text);
#endif
  }

  string Download(const string& path) {
    w_->Transfer.TargetFile = path;
    return w_->DownloadFile(WebServerUrl(path));
  }
  string Cache(const string& path) const { return CacheCopyOf(install_, path); }
  static string Contents(const string& path) { return ReadFileOr(path, kMissing); }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  string install_;
  std::vector<string> expectedBoxes_;
};

TEST_F(NetFaultTest, LossyLinkDeliversTheWholeFileStamped) {
  EXPECT_EQ(Cache(kLarge), Download(kLarge));
  EXPECT_SAME_BYTES(ServedFile(kLarge), Contents(Cache(kLarge)));
  EXPECT_TRUE(StampedWith(Cache(kLarge), kServedTime));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  string lines = LogLinesFor(WebServerLog(), kLarge);
  EXPECT_TRUE(Contains(lines, "\" 200 33554432 via=\"-\" range=\"-\"")) << lines;
}

// The link breaks once the part has kCutAt bytes: a reset ends the reply at
// once, a silent link after the 20-tick time-out. Either way the reply is not
// delivered and its bytes stay; once the link is back, the next run asks from
// the part's length and ends with the served file.
TEST_F(NetFaultTest, LinkBrokenMidBodyKeepsThePartAndTheNextRunResumesIt) {
  struct Case {
    const char* fault;
    const char* box;  // what the user is shown, or null
  } cases[] = {
      {"reset", nullptr},
      {"drop", kTimedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    install_ = FreshTestFolder();
    w_->InstallPath->SetCaption(install_);
    SetupSettings.InstallSucceeded = true;
    if (c.box != nullptr) ExpectBox(c.box, kBoxOk, kAnswerOk);
    ASSERT_TRUE(ClearServerLogs());
    Meanwhile later;
    bool switched = false;
    later.When([&] { return LengthOf(Cache(kLarge)) >= kCutAt; },
               [&] { switched = SwitchLinkFault(c.fault); });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Cache(kLarge), Download(kLarge));
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(switched);
    EXPECT_FALSE(SetupSettings.InstallSucceeded);
    string part = Contents(Cache(kLarge));
    string served = ServedFile(kLarge);
    ASSERT_NE(kMissing, part);
    EXPECT_GE(static_cast<int64_t>(part.size()), kCutAt);
    EXPECT_LT(part.size(), served.size());
    EXPECT_TRUE(served.compare(0, part.size(), part) == 0) << "the part is no prefix of the file";
    // A silent link costs the 20 ticks; a reset ends it within a few round trips.
    if (c.box == nullptr) EXPECT_LT(seconds.count(), 15) << "a reset should not wait for the time-out";

    ASSERT_TRUE(SwitchLinkFault("restore"));
    SetupSettings.InstallSucceeded = true;
    EXPECT_EQ(Cache(kLarge), Download(kLarge));
    EXPECT_SAME_BYTES(served, Contents(Cache(kLarge)));
    EXPECT_TRUE(StampedWith(Cache(kLarge), kServedTime));
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
    string lines = LogLinesFor(WebServerLog(), kLarge);
    EXPECT_TRUE(Contains(lines, "\" 206 " + std::to_string(served.size() - part.size()) + " via=\"-\" range=\"bytes=" +
                                    std::to_string(part.size()) + "-\""))
        << lines;
  }
}

TEST_F(NetFaultTest, UnreachableServerIsCouldNotConnectWithinTheTimeOut) {
  const string path = "/files/page.txt";
  ASSERT_TRUE(SwitchLinkFault("unreachable"));
  ExpectBox(kCouldNotConnect, kChoiceStyle, kAnswerIgnore);
  string before = WebServerLog();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Cache(path), Download(path));
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  // Each refused attempt moves on to the next local port; the 20 ticks bound them all.
  EXPECT_LT(seconds.count(), 45);
  EXPECT_EQ(kMissing, Contents(Cache(path)));
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  // The earlier tests' abandoned connections may still log; this path is only asked for here.
  EXPECT_EQ("", LogLinesFor(WebServerLog().substr(before.size()), path));
}

}  // namespace
