// net_fault_download_test.cpp: DownloadFile against nginx through a slow, lossy link that tools/net-faults makes in network namespaces and breaks mid-body, natively and under Wine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "settings/setup_settings.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "support/meanwhile.h"
#include "support/peer_download_fixture.h"
#include "support/served_files.h"
#include "support/test_servers.h"

using std::string;

namespace {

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

class NetFaultTest : public PeerDownloadFixture {
 protected:
  void SetUp() override {
    PeerDownloadFixture::SetUp();
    // 150 ms each way, as the run measured it.
    ASSERT_GE(LinkRoundTrip(), 295);
  }
  // The link is mended after every test, also after a failed one.
  void TearDown() override {
    EXPECT_TRUE(SwitchLinkFault("restore"));
    PeerDownloadFixture::TearDown();
  }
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
    NewInstallFolder();
    SetupSettings.InstallSucceeded = true;
    if (c.box != nullptr) ExpectBox(c.box, kBoxOk, kAnswerOk);
    ASSERT_TRUE(ClearServerLogs());
    Meanwhile later;
    bool switched = false;
    std::chrono::steady_clock::time_point switchedAt;
    later.When([&] { return LengthOf(Cache(kLarge)) >= kCutAt; },
               [&] {
                 switched = SwitchLinkFault(c.fault);
                 switchedAt = std::chrono::steady_clock::now();
               });
    EXPECT_EQ(Cache(kLarge), Download(kLarge));
    ASSERT_TRUE(switched);
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - switchedAt);
    EXPECT_FALSE(SetupSettings.InstallSucceeded);
    string part = Contents(Cache(kLarge));
    string served = ServedFile(kLarge);
    ASSERT_NE(kMissing, part);
    EXPECT_GE(static_cast<int64_t>(part.size()), kCutAt);
    EXPECT_LT(part.size(), served.size());
    EXPECT_TRUE(served.compare(0, part.size(), part) == 0) << "the part is no prefix of the file";
    // A silent link costs the 20 ticks; a reset ends the reply within a few round trips.
    if (c.box == nullptr) {
      EXPECT_LT(seconds.count(), 10) << "a reset must not wait for the time-out";
    } else {
      EXPECT_GE(seconds.count(), 18) << "the time-out came before 20 ticks of silence";
    }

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
