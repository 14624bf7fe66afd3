// peer_download_test.cpp: DownloadFile on a shown SetupMain against nginx and tinyproxy on 127.0.0.1, natively and under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/setup_main.h"
#include "app/setup_settings.h"
#include "installer/file_helpers.h"
#include "platform/file_system.h"
#include "support/test_servers.h"
#include "support/meanwhile.h"
#include "support/test_world.h"
#include "transfer/date_time.h"
#include "transfer/file_modified_time.h"
#include "transfer/http_date.h"
#ifndef _WIN32
#include "platform/posix/posix_host.h"
#endif

using std::string;

namespace {

// The time tools/test-servers gives every served file.
const char* const kServedTime = "Sun, 06 Nov 1994 08:49:37 GMT";
const char* const kOtherTime = "Mon, 07 Nov 1994 10:00:00 GMT";
const char* const kMissing = "<missing>";

// Big files are compared by length and FNV-1a, so a failure prints two numbers.
uint64_t Fingerprint(const string& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

#define EXPECT_SAME_BYTES(expected, actual)                          \
  do {                                                               \
    const string expectedBytes = (expected), actualBytes = (actual); \
    EXPECT_EQ(expectedBytes.size(), actualBytes.size());             \
    EXPECT_EQ(Fingerprint(expectedBytes), Fingerprint(actualBytes)); \
  } while (0)

// The access-log lines that name the path in their request line.
string LogLinesFor(const string& log, const string& path) {
  string lines;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == string::npos) end = log.size();
    string line = log.substr(start, end - start);
    if (line.find(" " + path + " HTTP/") != string::npos) lines += line + "\n";
    start = end + 1;
  }
  return lines;
}

bool Contains(const string& text, const string& part) { return text.find(part) != string::npos; }

class PeerDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestServersRunning()) << "run through tools/test-servers run DIR ...";
#ifndef _WIN32
    ResetPosixHost();
#endif
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    SetupSettings.UserAgentLine = "User-Agent: DARovad/1.2.0\r\n";
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    install_ = FreshTestFolder();
    w_->InstallPath->SetCaption(install_);
    w_->UseProxy->SetValue(0);
    w_->OfflineInstall->SetValue(0);
    SetupSettings.InstallSucceeded = true;
  }
  void TearDown() override {
#ifndef _WIN32
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
#endif
    w_.reset();
    SetupSettings = saved_;
  }

  // Downloads the server's path with TargetFile set to target (the path when empty).
  string Download(const string& path, const string& target = "") {
    w_->Transfer.TargetFile = target.empty() ? path : target;
    return w_->DownloadFile(WebServerUrl(path));
  }
  // The cache path of a server path ("/files/page.txt").
  string Cache(const string& path) const {
    string relative = path.substr(1);
    for (char& c : relative)
      if (c == '/') c = '\\';
    return install_ + "download\\" + relative;
  }
  static string Contents(const string& path) {
    string contents;
    return ReadWholeFile(path, &contents) ? contents : kMissing;
  }
  static void Put(const string& path, const string& contents) {
    EnsureFolder(DirectoryPart(path));
    FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(WriteFileAt(file.get(), 0, contents.data(), static_cast<int32_t>(contents.size())));
  }
  static bool StampedWith(const string& path, const char* httpDate) {
    return SameSecond(ParseHttpDate(httpDate), GetFileModifiedTime(path));
  }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  string install_;
};

TEST_F(PeerDownloadTest, WholeFileIsStampedThenASecondRunAsksFromItsLengthAndKeepsIt) {
  const string path = "/files/data.bin";
  EXPECT_EQ(Cache(path), Download(path));
  EXPECT_SAME_BYTES(ServedFile(path), Contents(Cache(path)));
  EXPECT_TRUE(StampedWith(Cache(path), kServedTime));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);

  EXPECT_EQ(Cache(path), Download(path));
  string lines = LogLinesFor(WebServerLog(), path);
  EXPECT_TRUE(Contains(lines, "\" 200 1048576 via=\"-\" range=\"-\"")) << lines;
  EXPECT_TRUE(Contains(lines, "\" 416 ")) << lines;
  EXPECT_TRUE(Contains(lines, "range=\"bytes=1048576-\"")) << lines;
  EXPECT_SAME_BYTES(ServedFile(path), Contents(Cache(path)));
  EXPECT_TRUE(StampedWith(Cache(path), kServedTime));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
}

TEST_F(PeerDownloadTest, PartialFileIsResumedWithTheServersTimeAndFetchedWholeWithAnother) {
  struct Case {
    const char* stamp;
    const char* status;  // what nginx answered
  } cases[] = {
      {kServedTime, "\" 206 "},
      {kOtherTime, "\" 200 1048576 "},
  };
  const string path = "/files/data.bin";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    install_ = FreshTestFolder();
    w_->InstallPath->SetCaption(install_);
    Put(Cache(path), ServedFile(path).substr(0, 300000));
    SetFileModifiedTime(Cache(path), ParseHttpDate(c.stamp));
    string before = WebServerLog();

    EXPECT_EQ(Cache(path), Download(path));
    EXPECT_SAME_BYTES(ServedFile(path), Contents(Cache(path)));
    EXPECT_TRUE(StampedWith(Cache(path), kServedTime));
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
    string lines = LogLinesFor(WebServerLog().substr(before.size()), path);
    EXPECT_TRUE(Contains(lines, "range=\"bytes=300000-\"")) << lines;
    EXPECT_TRUE(Contains(lines, c.status)) << lines;
  }
}

TEST_F(PeerDownloadTest, RedirectsEndAtTheFileTheyName) {
  struct Case {
    const char* path;
    const char* final;
  } cases[] = {
      {"/redirect/absolute", "/files/data.bin"},  // 301, http://127.0.0.1:PORT/...
      {"/redirect/rooted", "/files/page.txt"},    // 302, /files/page.txt
      {"/files/relative", "/files/page.txt"},     // 302, page.txt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    install_ = FreshTestFolder();
    w_->InstallPath->SetCaption(install_);
    EXPECT_EQ(Cache(c.final), Download(c.path));
    EXPECT_SAME_BYTES(ServedFile(c.final), Contents(Cache(c.final)));
    EXPECT_TRUE(StampedWith(Cache(c.final), kServedTime));
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
  }
}

TEST_F(PeerDownloadTest, MissingFileIsNotDeliveredAndClearsInstallSucceeded) {
  const string path = "/files/missing.bin";
  EXPECT_EQ(Cache(path), Download(path));
  EXPECT_EQ(kMissing, Contents(Cache(path)));
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  EXPECT_TRUE(Contains(LogLinesFor(WebServerLog(), path), "\" 404 "));
}

TEST_F(PeerDownloadTest, ThroughTheProxyTheRequestLineIsAbsolute) {
  const string path = "/files/page.txt";
  w_->UseProxy->SetValue(1);
  w_->ProxyHost->SetCaption(" 127.0.0.1 ");
  w_->ProxyPort->SetCaption(std::to_string(ProxyPort()));
  string before = WebServerLog();

  EXPECT_EQ(Cache(path), Download(path));
  EXPECT_EQ(ServedFile(path), Contents(Cache(path)));
  EXPECT_TRUE(StampedWith(Cache(path), kServedTime));
  EXPECT_TRUE(Contains(ProxyLog(), "GET " + WebServerUrl(path) + " HTTP/1.1"));
  string lines = LogLinesFor(WebServerLog().substr(before.size()), path);
  EXPECT_TRUE(Contains(lines, "\" 200 ")) << lines;
  EXPECT_TRUE(Contains(lines, "tinyproxy")) << lines;
}

TEST_F(PeerDownloadTest, DownloadCutShortByTheServerIsResumedByteIdentical) {
  // Sent at 512 KiB/s, so the server stops well inside the 2 MiB.
  const string path = "/files/slow/big.bin";
  Meanwhile later;
  bool stopped = false;
  later.After(1000, [&] { stopped = StopWebServer(); });
  EXPECT_EQ(Cache(path), Download(path));
  ASSERT_TRUE(stopped);
  ASSERT_TRUE(StartWebServer());
  string partial = Contents(Cache(path));
  ASSERT_NE(kMissing, partial);
  EXPECT_GT(partial.size(), 0u);
  EXPECT_LT(partial.size(), ServedFile(path).size());
  EXPECT_EQ(ServedFile(path).substr(0, partial.size()), partial);

  EXPECT_EQ(Cache(path), Download(path));
  EXPECT_SAME_BYTES(ServedFile(path), Contents(Cache(path)));
  EXPECT_TRUE(StampedWith(Cache(path), kServedTime));
  string lines = LogLinesFor(WebServerLog(), path);
  EXPECT_TRUE(Contains(lines, "\" 206 ")) << lines;
  EXPECT_TRUE(Contains(lines, "range=\"bytes=" + std::to_string(partial.size()) + "-\"")) << lines;
}

}  // namespace
