// peer_https_test.cpp: DownloadFile over https under Wine against nginx with test certificates and tinyproxy's CONNECT, the test CA trusted by the prefix.
#include <gtest/gtest.h>

// Natively there is no TLS: an https address is a failed connection, which
// the unit tests show against scripted peers.
#ifdef _WIN32
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "support/peer_download_fixture.h"
#include "platform/file_system.h"
#include "files/date_time.h"
#include "files/file_modified_time.h"
#include "transfer/http_date.h"

using std::string;

namespace {

// Only the start of the message, which is why the check asks for it at position 0 and not for
// equality.
const char* const kCouldNotConnect = "Could not connect.  Click Retry to try downloading the file again,";

// Adds the test CA before the first test of the suite and takes it out after the last. Its
// Download hides the fixture's, which takes just a path, because these tests choose scheme, host
// and port themselves.
class PeerHttpsTest : public PeerDownloadFixture {
 protected:
  // The test CA joins the machine's roots for these tests only.
  static void SetUpTestSuite() { TrustTestCa(); }
  static void TearDownTestSuite() { DistrustTestCa(); }

  void SetUp() override {
    ASSERT_TRUE(TestServersRunning()) << "run through tools/test-servers run DIR ...";
    ASSERT_NE(0, SecureServerPort());
    // SetUpTestSuite drops the result of its own call; asking again here turns a missing CA into a
    // clear failure of the test, ahead of any puzzling connection error.
    ASSERT_TRUE(TrustTestCa()) << "the test CA could not be added to the machine's roots";
    PeerDownloadFixture::SetUp();
  }

  // DownloadFile works on the window's Transfer state, so the target is set before the call. The
  // path returned need not be the target's: a refused redirect gives back that of the redirect.
  string Download(const string& url, const string& target) {
    w_->Transfer.TargetFile = target;
    return w_->DownloadFile(url);
  }
};

TEST_F(PeerHttpsTest, CatalogueAndProgramArriveOverTlsStamped) {
  const char* const paths[] = {"/files/page.txt", "/files/data.bin"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    string before = WebServerLog();
    EXPECT_EQ(Cache(path), Download(SecureServerUrl(path), path));
    EXPECT_SAME_BYTES(ServedFile(path), Contents(Cache(path)));
    EXPECT_TRUE(StampedWith(Cache(path), kServedTime));
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
    string lines = LogLinesFor(WebServerLog().substr(before.size()), path);
    EXPECT_TRUE(Contains(lines, "\" 200 ")) << lines;
    // Plain and TLS requests are read from the same log, so the scheme is what proves that this
    // one came encrypted.
    EXPECT_TRUE(Contains(lines, "scheme=https")) << lines;
  }
}

// The TLS counterpart of the plain resume: 300000 bytes stamped with the served time, so that the
// server sends only the rest, as a 206.
TEST_F(PeerHttpsTest, PartialFileIsResumedOverTls) {
  const string path = "/files/data.bin";
  PlantFile(Cache(path), ServedFile(path).substr(0, 300000));
  SetFileModifiedTime(Cache(path), ParseHttpDate(kServedTime));
  string before = WebServerLog();
  EXPECT_EQ(Cache(path), Download(SecureServerUrl(path), path));
  EXPECT_SAME_BYTES(ServedFile(path), Contents(Cache(path)));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  string lines = LogLinesFor(WebServerLog().substr(before.size()), path);
  EXPECT_TRUE(Contains(lines, "\" 206 ")) << lines;
  EXPECT_TRUE(Contains(lines, "range=\"bytes=300000-\" scheme=https")) << lines;
}

// Three legs: http to https is followed, a relative redirect within https is followed, and https
// back to http is refused. The mark in before is renewed for each leg, so that each reads only its
// own log lines.
TEST_F(PeerHttpsTest, RedirectsToHttpsAreFollowedAndBackToHttpIsRefused) {
  string before = WebServerLog();
  EXPECT_EQ(Cache("/files/data.bin"), Download(WebServerUrl("/redirect/secure"), "/files/data.bin"));
  EXPECT_SAME_BYTES(ServedFile("/files/data.bin"), Contents(Cache("/files/data.bin")));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  string lines = LogLinesFor(WebServerLog().substr(before.size()), "/files/data.bin");
  EXPECT_TRUE(Contains(lines, "\" 200 1048576 via=\"-\" range=\"-\" scheme=https")) << lines;

  // A relative Location stays https, on the same session.
  before = WebServerLog();
  EXPECT_EQ(Cache("/files/page.txt"), Download(SecureServerUrl("/files/relative"), "/files/page.txt"));
  EXPECT_EQ(ServedFile("/files/page.txt"), Contents(Cache("/files/page.txt")));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  lines = LogLinesFor(WebServerLog().substr(before.size()), "/files/page.txt");
  EXPECT_TRUE(Contains(lines, "\" 200 ")) << lines;
  EXPECT_TRUE(Contains(lines, "scheme=https")) << lines;

  // The leg before has left page.txt in the cache, and the check below that nothing was delivered
  // would find it.
  NewInstallFolder();
  before = WebServerLog();
  // The path returned is that of the redirect itself, since the address it names is not taken up.
  EXPECT_EQ(Cache("/redirect/plain"), Download(SecureServerUrl("/redirect/plain"), "/files/page.txt"));
  EXPECT_EQ(kMissing, Contents(Cache("/files/page.txt")));
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  string log = WebServerLog().substr(before.size());
  EXPECT_TRUE(Contains(LogLinesFor(log, "/redirect/plain"), "\" 302 ")) << log;
  // The redirect was answered, but its plain target was not even requested: the refusal comes
  // before anything goes out over http.
  EXPECT_EQ("", LogLinesFor(log, "/files/page.txt")) << log;
}

// Each address must fail while the secure connection is being set up. Hence there is one box, no
// file, and no request for the path in the server's log.
TEST_F(PeerHttpsTest, RefusedCertificateOrNoTlsIsCouldNotConnectAndNothingIsWritten) {
  const string urls[] = {
      SecureServerUrl("/files/page.txt", "https-wrong-name"),
      SecureServerUrl("/files/page.txt", "https-expired"),
      SecureServerUrl("/files/page.txt", "https-untrusted"),
      // A server that does not speak TLS at all.
      "https://localhost:" + std::to_string(WebServerPort()) + "/files/page.txt",
  };
  w_->DownloadOnly->SetValue(1);  // straight to Abort, Retry, Ignore
  for (const string& url : urls) {
    SCOPED_TRACE(url);
    NewInstallFolder();
    SetupSettings.InstallSucceeded = true;
    string before = WebServerLog();
    EXPECT_EQ(Cache("/files/page.txt"), Download(url, "/files/page.txt"));
    // Stopping hands over the boxes seen so far, and starting again at once keeps later ones from
    // blocking the run. Each address is thus counted by itself, and the count must be one before
    // boxes[0] is read.
    std::vector<string> boxes = StopIgnoringMessageBoxes();
    StartIgnoringMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find(kCouldNotConnect)) << boxes[0];
    EXPECT_EQ(kMissing, Contents(Cache("/files/page.txt")));
    EXPECT_FALSE(SetupSettings.InstallSucceeded);
    EXPECT_EQ("", LogLinesFor(WebServerLog().substr(before.size()), "/files/page.txt"));
  }
}

// For https the proxy is only asked to open a tunnel to host and port; the request itself travels
// inside it, with the path alone in its request line. A plain download through the proxy sends the
// absolute address instead.
TEST_F(PeerHttpsTest, ThroughTheProxyTheTunnelCarriesTheOriginFormRequest) {
  const string path = "/files/data.bin";
  w_->UseProxy->SetValue(1);
  w_->ProxyHost->SetCaption("127.0.0.1");
  w_->ProxyPort->SetCaption(std::to_string(ProxyPort()));
  // Two logs are read, so each needs a mark of its own.
  string proxyBefore = ProxyLog(), before = WebServerLog();
  EXPECT_EQ(Cache(path), Download(SecureServerUrl(path), path));
  EXPECT_SAME_BYTES(ServedFile(path), Contents(Cache(path)));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  string proxied = ProxyLog().substr(proxyBefore.size());
  // The proxy's log must show the tunnel, or a direct connection to the server would pass the
  // checks below just as well.
  EXPECT_TRUE(Contains(proxied, "CONNECT localhost:" + std::to_string(SecureServerPort()) + " HTTP/1.1")) << proxied;
  string lines = LogLinesFor(WebServerLog().substr(before.size()), path);
  // Origin form, and no Via: the proxy only carried the tunnel's bytes.
  EXPECT_TRUE(Contains(lines, "\"GET " + path + " HTTP/1.1\" 200 1048576 via=\"-\"")) << lines;
  EXPECT_TRUE(Contains(lines, "scheme=https")) << lines;
}

}  // namespace
#endif
