// download_secure_test.cpp: https URLs against scripted servers and proxies: the scheme and port, the CONNECT tunnel, and the refusal where TLS is not available.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/posix/posix_socket_script.h"
#include "support/download_wizard.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "transfer/secure_channel.h"
#include "transfer/url_text.h"
#include "support/wizard_test_end.h"

using std::string;

namespace {

// A complete header line with its line break, because the expected CONNECT request below is put
// together from it as it stands.
const char* const kUserAgent = "User-Agent: DARovad/1.2.0\r\n";
const char* const kMissing = "<missing>";
const char* const kCouldNotConnect =
    "Could not connect.  Click Retry to try downloading the file again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";
const int kChoiceStyle = kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2;

TEST(SecureUrlTest, OnlyAnHttpsSchemeInAnyCaseIsSecure) {
  struct Case {
    const char* url;
    bool secure;
  } cases[] = {
      {"https://h/x.zip", true},
      {"HTTPS://h", true},
      {"HtTpS:\\\\h\\x.zip", true},  // read as the host and path parts read it
      {"http://h/x.zip", false},
      {"https:/h/x.zip", false},
      {"xhttps://h", false},
      {"h/https://x", false},
      {"https", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.secure, UrlIsSecure(c.url));
  }
  // The lengths are given because a string built from the bare literal would end at the null byte.
  // Such a byte inside the scheme or in place of the colon must neither be skipped nor end the
  // comparison early.
  EXPECT_FALSE(UrlIsSecure(string("http\0s://h", 10)));
  EXPECT_FALSE(UrlIsSecure(string("https\0//h", 9)));
}

// A colon with no port after it counts as no port, and an empty host still gets the default port.
TEST(SecureUrlTest, ServerAddressIsThePortGivenElse443) {
  EXPECT_EQ("h:443", SecureServerAddress("h"));
  EXPECT_EQ("h:443", SecureServerAddress("h:"));
  EXPECT_EQ("h:8443", SecureServerAddress("h:8443"));
  EXPECT_EQ(":443", SecureServerAddress(""));
}

// One window serves a whole test here. The tests with a table therefore reset the host, show the
// window again and set InstallSucceeded back to true themselves for each case.
class DownloadSecureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    // Taken before ShowDownloadWizard, so that whatever the wizard's start changes in the settings
    // is not in the copy.
    saved_ = SetupSettings;
    install_ = FreshTestFolder();
    w_ = ShowDownloadWizard(kUserAgent, install_);
  }
  void TearDown() override {
    EndWizardTest(w_, saved_);
  }

  // Sets the target on each call, because DownloadFile may have left the path of the local copy in
  // it.
  string Download(const string& url, const string& target = "/a/x.zip") {
    w_->Transfer.TargetFile = target;
    return w_->DownloadFile(url);
  }
  string Cache(const string& relative) const { return install_ + "download\\" + relative; }
  static string Contents(const string& path) { return ReadFileOr(path, kMissing); }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  string install_;
};

// Natively TLS is not available: the connection is made and then given up as
// a failed one, before a single plain byte goes out.
TEST_F(DownloadSecureTest, HttpsGoesToPort443OrTheOneNamedAndFailsWithoutTls) {
  struct Case {
    const char* url;
    const char* port;
  } cases[] = {
      {"https://server.test/a/x.zip", "443"},
      {"HTTPS://server.test:8443/a/x.zip", "8443"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ResetPosixHost();
    w_->Show();
    SetupSettings.InstallSucceeded = true;
    SocketScript& server = ScriptPeer("server.test", c.port);
    // A complete plain reply is ready on purpose: a client that sent its request without TLS would
    // be served "plain", and the checks below would catch it.
    server.Accept().ExpectRequest().Reply("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nplain");
    ExpectMessageBox(kCouldNotConnect, kChoiceStyle, kAnswerIgnore);
    EXPECT_EQ(Cache("a\\x.zip"), Download(c.url));
    EXPECT_EQ(1, server.Accepted());
    EXPECT_EQ("", server.Received());
    // A failed secure connection must not be followed by a try over plain http.
    EXPECT_EQ(0, ScriptPeer("server.test", "80").Attempts());
    EXPECT_EQ(kMissing, Contents(Cache("a\\x.zip")));
    EXPECT_FALSE(SetupSettings.InstallSucceeded);
  }
}

// The proxy's answer to CONNECT is no reply for the file: a partial cache
// file stays as it was whatever the proxy says, and no GET is ever sent.
TEST_F(DownloadSecureTest, ThroughAProxyTheTunnelIsAskedForAndItsAnswerTouchesNoFile) {
  const char* const answers[] = {
      "HTTP/1.0 200 Connection established\r\n\r\n",
      "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",  // bytes after the answer
      "",                                                   // silence until the time-out
  };
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    ResetPosixHost();
    w_->Show();
    SetupSettings.InstallSucceeded = true;
    // A new folder per case, so the cache holds nothing but the part planted next.
    install_ = FreshTestFolder();
    w_->InstallPath->SetCaption(install_);
    PlantFile(Cache("a\\x.zip"), "partial");
    w_->DownloadOnly->SetValue(1);  // no offer of the partial copy offline
    w_->UseProxy->SetValue(1);
    // The blanks must be trimmed before connecting, since the script is registered for
    // "proxy.test" without them.
    w_->ProxyHost->SetCaption(" proxy.test ");
    w_->ProxyPort->SetCaption("8080");
    SocketScript& proxy = ScriptPeer("proxy.test", "8080");
    proxy.Accept().ExpectRequest();
    if (*answer != '\0') proxy.Reply(answer);
    ExpectMessageBox(kCouldNotConnect, kChoiceStyle, kAnswerIgnore);

    EXPECT_EQ(Cache("a\\x.zip"), Download("https://server.test/a/x.zip"));
    // ASSERT, because the next check reads the first request and must not run on an empty list.
    ASSERT_EQ(1u, proxy.Requests().size());
    // CONNECT names host and port in place of a URL, and the port is written out although 443 is
    // the default for https.
    EXPECT_EQ(string("CONNECT server.test:443 HTTP/1.1\r\nHost: server.test:443\r\n") + kUserAgent +
                  "Proxy-Connection: Keep-Alive\r\n\r\n",
              proxy.Requests()[0]);
    // Everything the proxy received is that one request, so nothing followed it in the clear even
    // where the proxy answered 200.
    EXPECT_EQ(proxy.Requests()[0], proxy.Received());
    // A refusing or silent proxy must not be bypassed by connecting to the server directly.
    EXPECT_EQ(0, ScriptPeer("server.test", "443").Attempts());
    EXPECT_EQ("partial", Contents(Cache("a\\x.zip")));
    EXPECT_FALSE(SetupSettings.InstallSucceeded);
  }
}

// The scheme of the new location sets the port: the first request goes to port 80 of server.test,
// the redirect to 443 of secure.test.
TEST_F(DownloadSecureTest, RedirectToHttpsOpensASecureConnectionToItsHost) {
  SocketScript& plain = ScriptPeer("server.test", "80");
  plain.Accept().ExpectRequest().Reply(
      "HTTP/1.1 301 Moved\r\nLocation: https://secure.test/b/y.zip\r\nContent-Length: 0\r\n\r\n");
  SocketScript& secure = ScriptPeer("secure.test", "443");
  // No request is scripted, since the connection is given up before a byte is sent.
  secure.Accept();
  ExpectMessageBox(kCouldNotConnect, kChoiceStyle, kAnswerIgnore);
  Download("http://server.test/a/x.zip");
  EXPECT_EQ(1u, plain.Requests().size());
  EXPECT_EQ(1, secure.Accepted());
  EXPECT_EQ("", secure.Received());
  // The redirect must not be followed over plain http when the secure connection fails.
  EXPECT_EQ(0, ScriptPeer("secure.test", "80").Attempts());
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
}

}  // namespace
