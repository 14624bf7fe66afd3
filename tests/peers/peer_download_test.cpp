// peer_download_test.cpp: DownloadFile on a shown SetupMain against nginx and tinyproxy on 127.0.0.1, natively and under Wine.
#include <gtest/gtest.h>

#include <string>

#include "settings/setup_settings.h"
#include "support/meanwhile.h"
#include "support/peer_download_fixture.h"
#include "support/served_files.h"
#include "support/test_files.h"
#include "support/test_servers.h"
#include "files/file_modified_time.h"
#include "transfer/http_date.h"

using std::string;

namespace {

// Gives a part a time other than the served one, so that the server is expected to send the whole
// file instead of the rest.
const char* const kOtherTime = "Mon, 07 Nov 1994 10:00:00 GMT";

using PeerDownloadTest = PeerDownloadFixture;

// The second run finds all 1048576 bytes and asks from offset 1048576, one past the last byte at
// 1048575. The server can only refuse that with a 416, which must count as success and leave file
// and stamp alone.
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

// Both cases plant the same 300000 bytes and ask for the same range; only the stamp differs. With
// the served time the remaining 748576 bytes come as a 206, with another time all 1048576 come as
// a 200.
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
    NewInstallFolder();
    PlantFile(Cache(path), ServedFile(path).substr(0, 300000));
    // The stamp is set after the bytes are written, since writing would give the file a new
    // modification time.
    SetFileModifiedTime(Cache(path), ParseHttpDate(c.stamp));
    // The log's length so far is the mark: only what is appended after it belongs to this case, so
    // the same path in the earlier case cannot satisfy the checks.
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

// The copy's time names the server's file it was taken from: the one served
// now, or an older one the server has replaced since. Its bytes are not the
// served ones, so a copy that stays shows that no body was taken.
TEST_F(PeerDownloadTest, ACopyOfAChangedFileComesBackWholeAndAnUnchangedOneCostsNoBody) {
  const string path = "/files/data.bin";
  const string served = ServedFile(path);
  const struct {
    const char* name;
    string (*url)(const string&);
  } servers[] = {
      {"nginx", WebServerUrl},
      {"busybox httpd: no If-Range, the whole file for a range past the end", BusyboxUrl},
  };
  const struct {
    const char* name;
    const char* stamp;
    int lengthChange;  // of the copy against the served file
    bool kept;
  } cases[] = {
      {"unchanged", kServedTime, 0, true},
      {"changed, the same length", kOtherTime, 0, false},
      {"changed, now longer", kOtherTime, -1000, false},
      {"changed, now shorter", kOtherTime, 1000, false},
  };
  for (const auto& server : servers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(string(server.name) + ", " + c.name);
      NewInstallFolder();
      const string copy(served.size() + c.lengthChange, 'c');
      PlantFile(Cache(path), copy);
      SetFileModifiedTime(Cache(path), ParseHttpDate(c.stamp));
      SetupSettings.InstallSucceeded = true;
      string before = WebServerLog();

      w_->Transfer.TargetFile = path;
      EXPECT_EQ(Cache(path), w_->DownloadFile(server.url(path)));
      EXPECT_SAME_BYTES(c.kept ? copy : served, Contents(Cache(path)));
      EXPECT_TRUE(StampedWith(Cache(path), kServedTime));
      EXPECT_TRUE(SetupSettings.InstallSucceeded);
      if (server.url == WebServerUrl) {
        string lines = LogLinesFor(WebServerLog().substr(before.size()), path);
        EXPECT_TRUE(Contains(lines, "if-range-date=\"" + string(c.stamp) + "\"")) << lines;
        if (c.kept) {
          EXPECT_TRUE(Contains(lines, "\" 416 ")) << lines;
        }
      }
    }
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
    NewInstallFolder();
    // The cache file is expected under the path where the redirect ends, not under the one that
    // was asked for.
    EXPECT_EQ(Cache(c.final), Download(c.path));
    EXPECT_SAME_BYTES(ServedFile(c.final), Contents(Cache(c.final)));
    EXPECT_TRUE(StampedWith(Cache(c.final), kServedTime));
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
  }
}

// The call returns the cache path even though no file is there, so a caller learns of the failure
// from InstallSucceeded and not from the result.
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
  // The blanks around the address must be dropped before it is used to connect.
  w_->ProxyHost->SetCaption(" 127.0.0.1 ");
  w_->ProxyPort->SetCaption(std::to_string(ProxyPort()));
  string before = WebServerLog();

  EXPECT_EQ(Cache(path), Download(path));
  EXPECT_EQ(ServedFile(path), Contents(Cache(path)));
  EXPECT_TRUE(StampedWith(Cache(path), kServedTime));
  EXPECT_TRUE(Contains(ProxyLog(), "GET " + WebServerUrl(path) + " HTTP/1.1"));
  string lines = LogLinesFor(WebServerLog().substr(before.size()), path);
  EXPECT_TRUE(Contains(lines, "\" 200 ")) << lines;
  // The proxy's name in the web server's own log shows that the request passed through it and did
  // not go straight to the server.
  EXPECT_TRUE(Contains(lines, "tinyproxy")) << lines;
}

TEST_F(PeerDownloadTest, DownloadCutShortByTheServerIsResumedByteIdentical) {
  // Sent at 512 KiB/s, so the server stops well inside the 2 MiB.
  const string path = "/files/slow/big.bin";
  Meanwhile later;
  bool stopped = false;
  // At 512 KiB/s the whole file takes about four seconds, so a stop after one second leaves
  // roughly a quarter of it.
  later.After(1000, [&] { stopped = StopWebServer(); });
  EXPECT_EQ(Cache(path), Download(path));
  // Without the stop the first run could have fetched everything, and the checks of a partial file
  // would mean nothing. The server must also be up again for the second run.
  ASSERT_TRUE(stopped);
  ASSERT_TRUE(StartWebServer());
  string partial = Contents(Cache(path));
  ASSERT_NE(kMissing, partial);
  EXPECT_GT(partial.size(), 0u);
  EXPECT_LT(partial.size(), ServedFile(path).size());
  // The second run keeps these bytes and asks only for what follows them, so a wrong byte here
  // would stay in the finished file.
  EXPECT_EQ(ServedFile(path).substr(0, partial.size()), partial);

  EXPECT_EQ(Cache(path), Download(path));
  EXPECT_SAME_BYTES(ServedFile(path), Contents(Cache(path)));
  EXPECT_TRUE(StampedWith(Cache(path), kServedTime));
  string lines = LogLinesFor(WebServerLog(), path);
  EXPECT_TRUE(Contains(lines, "\" 206 ")) << lines;
  // The resume must start exactly at the length that the first run left, with neither a gap nor an
  // overlap.
  EXPECT_TRUE(Contains(lines, "range=\"bytes=" + std::to_string(partial.size()) + "-\"")) << lines;
}

}  // namespace
