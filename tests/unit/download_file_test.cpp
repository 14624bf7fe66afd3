// download_file_test.cpp: DownloadFile on a shown SetupMain against scripted servers: requests byte for byte, local copies, dialogs, redirects, errors, time stamps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "files/run_log.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/own_module.h"
#include "platform/posix/posix_socket_script.h"
#include "platform/posix/posix_world.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "transfer/command_channel.h"
#include "files/file_modified_time.h"
#include "transfer/http_date.h"
#include "support/meanwhile.h"
#include "support/wizard_test_end.h"

using std::string;
using std::vector;

namespace {

// Holds the complete header line with its line end, because the expected requests below contain it
// exactly as it is stored in the settings.
const char* const kUserAgent = "User-Agent: DARovad/1.2.0\r\n";
const char* const kUrl = "http://server.test/a/x.zip";
const char* const kTarget = "/a/x.zip";
// Stands for a file that could not be read, so a missing file and an empty one give different
// results in Contents.
const char* const kMissing = "<missing>";
// Two HTTP dates more than a day apart, so a file stamped with one can never pass for the other.
const char* const kSunday = "Sun, 06 Nov 1994 08:49:37 GMT";
const char* const kMonday = "Mon, 07 Nov 1994 10:00:00 GMT";

const char* const kCancelQuestion = "Are you sure you want to cancel installation?";
const int kCancelStyle = kBoxYesNo | kBoxIconQuestion | kBoxDefault2;
// Expected when the server is unreachable, a local copy exists and download-only is off. The
// opposite question, kToOnline, belongs to offline mode without a copy.
const char* const kToOffline =
    "Could not connect.  Do you want to switch to offline installation mode?";
const char* const kToOnline =
    "File does not exist.  Do you want to switch to online installation mode?";
const int kSwitchStyle = kBoxYesNo | kBoxIconExclamation;
// Asked at once when there is no offer of a local copy to make. After a declined offer
// kAfterDeclined follows instead, which has the same choices without saying again that the
// connection failed.
const char* const kCouldNotConnect =
    "Could not connect.  Click Retry to try downloading the file again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";
const char* const kAfterDeclined =
    "Click Retry to try downloading the file again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";
const int kChoiceStyle = kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2;

// The length is taken from the body, so the client can tell where the reply ends while the
// connection stays open. Text passed in fields must consist of whole lines, each with its own line
// end, because the blank line that closes the header follows directly.
string Ok(const string& body, const string& fields = "") {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + fields +
         "\r\n" + body;
}

// The zero length ends the reply at its header, which lets the next request use the same
// connection. Passing HTTP/1.0 as the version is how a test asks for the case where the connection
// is not reused.
string Redirect(const string& location, const string& version = "HTTP/1.1") {
  return version + " 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

// The request lines ("GET ... HTTP/1.1") of what a peer took.
vector<string> RequestLines(SocketScript& peer) {
  vector<string> lines;
  // Cuts at the first line end; a request without one is kept whole, since substr then gets npos
  // as its length.
  for (const string& request : peer.Requests()) lines.push_back(request.substr(0, request.find("\r\n")));
  return lines;
}

// Gives each test a shown wizard with its own registry key, program folder and install folder, set
// to connect directly. A test queues the server's steps and the expected dialogs first, calls
// Download, and then looks at the returned path, the files, TargetFile and InstallSucceeded.
class DownloadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Table tests call this again for each row, because their counts of requests and connections
    // start from zero there. They remove cache files themselves.
    ResetPosixHost();
    // SetupSettings is global, so it is copied before the lines below change it; TearDown hands
    // the copy to EndWizardTest.
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    SetupSettings.UserAgentLine = kUserAgent;
    programFolder_ = FreshTestFolder();
    // Places the running program in a folder other than the install folder, so that a copy beside
    // the program and a copy in the cache are different files. Folder strings here already end
    // with a separator.
    SetWorldOwnModule(programFolder_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    install_ = FreshTestFolder();
    w_->InstallPath->SetCaption(install_);
    w_->UseProxy->SetValue(0);
    // TargetFile is both input and output: it goes in as the path from the URL and normally comes
    // back as a local path. It therefore has to be set again before each further download.
    w_->Transfer.TargetFile = kTarget;
    // Starts out true, so a failed download has to clear it and a good one has to leave it alone.
    // Rows that follow a failure must set it to true again.
    SetupSettings.InstallSucceeded = true;
  }
  void TearDown() override {
    EndWizardTest(w_, saved_);
  }

  // Repeated calls reach the same scripted peer, so a test can add steps in several places and
  // later read the requests and counts from it.
  SocketScript& Server() { return ScriptPeer("server.test", "80"); }
  string Cache(const string& relative) const { return install_ + "download\\" + relative; }
  // Path of a copy shipped beside the program; like Cache it takes the relative path with
  // backslashes, not the slashes of the URL.
  string ProgramCopy(const string& relative) const { return programFolder_ + "download\\" + relative; }

  static string Contents(const string& path) { return ReadFileOr(path, kMissing); }

  // Passes just the URL. The place where the file is stored comes from TargetFile, which must be
  // set separately.
  string Download(const string& url = kUrl) { return w_->DownloadFile(url); }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  string install_;
  string programFolder_;
};

// ---- The request ----

TEST_F(DownloadFileTest, FirstRequestIsByteExactAndTheBodyLandsInTheCache) {
  Server().Accept().ExpectRequest().Reply(Ok("zipped", string("Last-Modified: ") + kSunday + "\r\n"));
  EXPECT_EQ(Cache("a\\x.zip"), Download());
  // The comparison covers the order of the lines and shows that no Range line is sent when there
  // is no local copy.
  EXPECT_EQ(
      "GET /a/x.zip HTTP/1.1\r\n"
      "Accept: */*\r\n"
      "User-Agent: DARovad/1.2.0\r\n"
      "Host: server.test\r\n"
      "Connection: Keep-Alive\r\n"
      "\r\n",
      Server().Requests().at(0));
  EXPECT_EQ(Cache("a\\x.zip"), w_->Transfer.TargetFile);
  EXPECT_EQ("zipped", Contents(Cache("a\\x.zip")));
  // HTTP dates have no fractions of a second, so times are compared to the second rather than for
  // equality.
  EXPECT_TRUE(SameSecond(ParseHttpDate(kSunday), GetFileModifiedTime(Cache("a\\x.zip"))));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  EXPECT_EQ(1, Server().Accepted());
}

TEST_F(DownloadFileTest, RequestFollowsTheProxySettingsAndTheLocalCopy) {
  struct Case {
    const char* name;
    bool useProxy;
    const char* proxyHost;
    const char* proxyPort;
    int existingLength;  // of the cache file; -1: none
    const char* url;
    const char* peerHost;
    const char* peerPort;
    const char* request;
  };
  const Case cases[] = {
      {"direct, a port in the URL", false, "proxy.test", "8080", -1, "http://server.test:81/a/x.zip",
       "server.test", "81",
       "GET /a/x.zip HTTP/1.1\r\nAccept: */*\r\nUser-Agent: DARovad/1.2.0\r\n"
       "Host: server.test:81\r\nConnection: Keep-Alive\r\n\r\n"},
      {"through the proxy", true, " proxy.test ", " 8080 ", -1, kUrl, "proxy.test", "8080",
       "GET http://server.test/a/x.zip HTTP/1.1\r\nAccept: */*\r\nUser-Agent: DARovad/1.2.0\r\n"
       "Host: server.test\r\nProxy-Connection: Keep-Alive\r\n\r\n"},
      {"proxy without a port", true, "proxy.test", "", -1, kUrl, "proxy.test", "80",
       "GET http://server.test/a/x.zip HTTP/1.1\r\nAccept: */*\r\nUser-Agent: DARovad/1.2.0\r\n"
       "Host: server.test\r\nProxy-Connection: Keep-Alive\r\n\r\n"},
      {"proxy checked without an address: the server, still the absolute form", true, "  ", "8080",
       -1, kUrl, "server.test", "80",
       "GET http://server.test/a/x.zip HTTP/1.1\r\nAccept: */*\r\nUser-Agent: DARovad/1.2.0\r\n"
       "Host: server.test\r\nProxy-Connection: Keep-Alive\r\n\r\n"},
      {"a copy of 1000 bytes asks for the rest, unless the file changed since its time", false, "", "", 1000, kUrl,
       "server.test", "80",
       "GET /a/x.zip HTTP/1.1\r\nAccept: */*\r\nUser-Agent: DARovad/1.2.0\r\n"
       "Host: server.test\r\nConnection: Keep-Alive\r\nRange: bytes=1000-\r\n"
       "If-Range: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n"},
      {"an empty copy asks from 0", false, "", "", 0, kUrl, "server.test", "80",
       "GET /a/x.zip HTTP/1.1\r\nAccept: */*\r\nUser-Agent: DARovad/1.2.0\r\n"
       "Host: server.test\r\nConnection: Keep-Alive\r\nRange: bytes=0-\r\n"
       "If-Range: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n"},
      {"a copy through the proxy", true, "proxy.test", "8080", 1000, kUrl, "proxy.test", "8080",
       "GET http://server.test/a/x.zip HTTP/1.1\r\nAccept: */*\r\nUser-Agent: DARovad/1.2.0\r\n"
       "Host: server.test\r\nProxy-Connection: Keep-Alive\r\nRange: bytes=1000-\r\n"
       "If-Range: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n"},
      {"another scheme is plain HTTP; the path is escaped", false, "", "", -1,
       "ftp://server.test/a/x y.zip?q=1", "server.test", "80",
       "GET /a/x%20y.zip?q=1 HTTP/1.1\r\nAccept: */*\r\nUser-Agent: DARovad/1.2.0\r\n"
       "Host: server.test\r\nConnection: Keep-Alive\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    w_->Show();
    DeleteOneFile(Cache("a\\x.zip"));
    if (c.existingLength >= 0) {
      PlantFile(Cache("a\\x.zip"), string(c.existingLength, 'o'));
      SetFileModifiedTime(Cache("a\\x.zip"), ParseHttpDate(kSunday));
    }
    w_->ProxyHost->SetCaption(c.proxyHost);
    w_->ProxyPort->SetCaption(c.proxyPort);
    w_->UseProxy->SetValue(c.useProxy ? 1 : 0);
    w_->Transfer.TargetFile = kTarget;
    SocketScript& peer = ScriptPeer(c.peerHost, c.peerPort);
    peer.Accept().ExpectRequest().Reply("HTTP/1.1 404 Not Found\r\n\r\n");
    Download(c.url);
    ASSERT_EQ(1u, peer.Requests().size());
    EXPECT_EQ(c.request, peer.Requests()[0]);
  }
}

// ---- Local copies online ----

TEST_F(DownloadFileTest, LocalCopyIsKeptRefetchedOrContinuedByTheReply) {
  struct Case {
    const char* name;
    const char* reply;       // to the request with the Range line
    bool refetched;          // a second connection asks for the whole file
    const char* contents;    // of the cache file at the end
    bool stamped;            // with kSunday
  };
  const string current = string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nLast-Modified: ") + kSunday +
                         "\r\n\r\nhello";
  const string stale = string("HTTP/1.1 200 OK\r\nContent-Length: 8\r\nLast-Modified: ") + kMonday +
                       "\r\n\r\nnew body";
  const string resumed = string("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 5-7/8\r\n") +
                         "Content-Length: 3\r\nLast-Modified: " + kSunday + "\r\n\r\n+++";
  // What a server that honours If-Range sends for a file changed since the copy's time.
  const string sameLength = string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nLast-Modified: ") + kMonday +
                            "\r\n\r\nHELLO";
  // A 416 from a server that ignores If-Range: its total and time say whether the copy is current.
  const string refusedNow = string("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */5\r\n") +
                            "Last-Modified: " + kSunday + "\r\n\r\n";
  const string refusedLater = string("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */5\r\n") +
                              "Last-Modified: " + kMonday + "\r\n\r\n";
  const Case cases[] = {
      {"current: same time and length, dropped", current.c_str(), false, "hello", true},
      {"stale: time and length differ, fetched whole anew", stale.c_str(), true, "new body", false},
      {"resumed with 206", resumed.c_str(), false, "hello+++", true},
      {"changed, the same length: the If-Range 200 replaces it", sameLength.c_str(), false, "HELLO", false},
      {"a 416 with the copy's time and length: current", refusedNow.c_str(), false, "hello", true},
      {"a 416 without a time, the copy's length: current",
       "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */5\r\n\r\n", false, "hello", true},
      {"a 416 with another time: fetched whole anew", refusedLater.c_str(), true, "new body", false},
      {"shrunk: a 416 whose total is below the part, fetched whole anew",
       "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */3\r\n\r\n", true, "new body", false},
      {"grown: a 416 whose total is above the part, fetched whole anew",
       "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */8\r\n\r\n", true, "new body", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    w_->Show();
    PlantFile(Cache("a\\x.zip"), "hello");
    SetFileModifiedTime(Cache("a\\x.zip"), ParseHttpDate(kSunday));
    w_->Transfer.TargetFile = kTarget;
    Server().Accept().ExpectRequest().Reply(c.reply);
    if (c.refetched) {
      Server().Accept().ExpectRequest().Reply(
          Ok("new body", string("Last-Modified: ") + kMonday + "\r\n"));
    }
    const string log = FreshTestFolder() + "run.log";
    ASSERT_TRUE(OpenRunLog(log));
    EXPECT_EQ(Cache("a\\x.zip"), Download());
    CloseRunLog();
    EXPECT_EQ(c.contents, Contents(Cache("a\\x.zip")));
    // The log counts the bytes each reply wrote: none for a reply that was not taken.
    const string logged = Contents(log);
    const size_t line = logged.find("GET ");
    ASSERT_NE(string::npos, line) << logged;
    const string first = logged.substr(line, logged.find('\n', line) - line);
    if (c.refetched) EXPECT_NE(string::npos, first.find(", 0 bytes, resumed from 5,")) << first;
    vector<string> requests = Server().Requests();
    ASSERT_EQ(c.refetched ? 2u : 1u, requests.size());
    EXPECT_NE(string::npos, requests[0].find("\r\nRange: bytes=5-\r\nIf-Range: " + string(kSunday) + "\r\n\r\n"));
    if (c.refetched) EXPECT_EQ(string::npos, requests[1].find("Range:"));
    EXPECT_EQ(c.refetched ? 2 : 1, Server().Accepted());
    EXPECT_TRUE(SameSecond(ParseHttpDate(c.stamped ? kSunday : kMonday),
                           GetFileModifiedTime(Cache("a\\x.zip"))));
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
  }
}

TEST_F(DownloadFileTest, FileIsStampedWithLastModifiedElseDate) {
  struct Case {
    const char* name;
    string fields;
    // The time of writing is not known in advance, so for null the test merely checks that neither
    // of the two known dates was applied.
    const char* stamp;  // null: the file keeps the time it was written with
  };
  const Case cases[] = {
      {"Last-Modified", string("Last-Modified: ") + kSunday + "\r\n", kSunday},
      {"Date", string("Date: ") + kMonday + "\r\n", kMonday},
      {"both: Last-Modified wins", string("Date: ") + kMonday + "\r\nLast-Modified: " + kSunday + "\r\n",
       kSunday},
      {"neither", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    w_->Show();
    // With a file from the previous row the request would carry a range, and the reply might be
    // judged against that file instead of simply being stored.
    DeleteOneFile(Cache("a\\x.zip"));
    w_->Transfer.TargetFile = kTarget;
    Server().Accept().ExpectRequest().Reply(Ok("data", c.fields));
    Download();
    DateTime time = GetFileModifiedTime(Cache("a\\x.zip"));
    if (c.stamp != nullptr) {
      EXPECT_TRUE(SameSecond(ParseHttpDate(c.stamp), time));
    } else {
      EXPECT_FALSE(SameSecond(ParseHttpDate(kSunday), time));
      EXPECT_FALSE(SameSecond(ParseHttpDate(kMonday), time));
    }
  }
}

// Without a Content-Length or chunks the close of the connection is the regular end of the body,
// so the file counts as delivered and is stamped. With a length or chunks, an early close is a
// failure instead.
TEST_F(DownloadFileTest, BodyRunningToTheServersCloseIsStamped) {
  Server().Accept().ExpectRequest().Reply(string("HTTP/1.1 200 OK\r\nLast-Modified: ") + kSunday +
                                          "\r\n\r\nall of it", {30, 40}).Close();
  EXPECT_EQ(Cache("a\\x.zip"), Download());
  EXPECT_EQ("all of it", Contents(Cache("a\\x.zip")));
  EXPECT_TRUE(SameSecond(ParseHttpDate(kSunday), GetFileModifiedTime(Cache("a\\x.zip"))));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
}

// ---- Error replies and time-outs ----

TEST_F(DownloadFileTest, ErrorRepliesLeaveTheFileAndSayWhetherItWasDelivered) {
  struct Case {
    const char* name;
    int existingLength;  // -1: no cache file
    const char* reply;
    bool delivered;
  };
  const Case cases[] = {
      {"404", -1, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", false},
      {"503", 4, "HTTP/1.1 503 Busy\r\n\r\n", false},
      {"a length that is no number", -1, "HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\nbody", false},
      {"416, the total agrees", 1000, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */1000\r\n\r\n", true},
      {"416 without a total", 1000, "HTTP/1.1 416 Range Not Satisfiable\r\n\r\n", true},
      {"416, a total that is no number", 1000, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */1e3\r\n\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    w_->Show();
    DeleteOneFile(Cache("a\\x.zip"));
    string before = c.existingLength < 0 ? kMissing : string(c.existingLength, 'o');
    if (c.existingLength >= 0) PlantFile(Cache("a\\x.zip"), before);
    SetupSettings.InstallSucceeded = true;
    w_->Transfer.TargetFile = kTarget;
    Server().Accept().ExpectRequest().Reply(c.reply).StaySilent();
    EXPECT_EQ(Cache("a\\x.zip"), Download());
    EXPECT_EQ(Cache("a\\x.zip"), w_->Transfer.TargetFile);
    EXPECT_EQ(before, Contents(Cache("a\\x.zip")));
    EXPECT_EQ(c.delivered, SetupSettings.InstallSucceeded);
    EXPECT_TRUE(ShownMessageBoxes().empty());
  }
}

TEST_F(DownloadFileTest, TimeOutKeepsThePartialFileClosedAndStamped) {
  // The dialog's answer is queued before the call, because Download shows it while it is still
  // running.
  ExpectMessageBox("Operation timed out", kBoxOk, kAnswerOk);
  // Ten bytes are announced but three arrive, and the silence after them ends in the time-out.
  // Those three are kept although the file is not delivered.
  Server().Accept().ExpectRequest().Reply(
      string("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nLast-Modified: ") + kSunday + "\r\n\r\nabc").StaySilent();
  EXPECT_EQ(Cache("a\\x.zip"), Download());
  EXPECT_EQ("abc", Contents(Cache("a\\x.zip")));
  // Stamped, so that the next run resumes it rather than fetching it whole.
  EXPECT_TRUE(SameSecond(ParseHttpDate(kSunday), GetFileModifiedTime(Cache("a\\x.zip"))));
  // Opening without sharing fails while another handle to the file is open, so success shows that
  // the download closed its own.
  FileOwner closed(OpenFileHandle(Cache("a\\x.zip"), kOpenForRead, kShareNone));
  EXPECT_TRUE(closed.IsOpen());
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
}

// The server keeps sending but the reply can never be taken: the call gives
// it up at once, without waiting for a time-out, and the file is not delivered.
TEST_F(DownloadFileTest, AReplyBeyondAnyBoundIsGivenUpAndNotDelivered) {
  // Grows past 300 KB without the blank line that would end the header, so no body begins and no
  // file is created.
  string endlessHeader = "HTTP/1.1 200 OK\r\n";
  while (endlessHeader.size() < 300 * 1024) endlessHeader += "X-Filler: " + string(500, 'a') + "\r\n";
  // One good chunk, "abc", is followed by a size line that never ends. The chunk has been written
  // before the trouble starts, which is why this row expects it to be kept.
  string endlessSizeLine = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n1;" + string(300 * 1024, 'e');
  const struct {
    const char* name;
    string reply;
    const char* kept;
  } cases[] = {
      {"header lines without end", endlessHeader, kMissing},
      {"a size line without end", endlessSizeLine, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    w_->Show();
    DeleteOneFile(Cache("a\\x.zip"));
    SetupSettings.InstallSucceeded = true;
    w_->Transfer.TargetFile = kTarget;
    Server().Accept().ExpectRequest().Reply(c.reply).StaySilent();
    EXPECT_EQ(Cache("a\\x.zip"), Download());
    EXPECT_EQ(c.kept, Contents(Cache("a\\x.zip")));
    EXPECT_FALSE(SetupSettings.InstallSucceeded);
    EXPECT_TRUE(ShownMessageBoxes().empty()) << "no time-out";
    // The scripted server leaves the connection open, so a closed socket shows that the client
    // ended it.
    EXPECT_EQ(kSocketClosed, SocketState(w_->Transfer.Sock));
  }
}

// What decides delivery is whether the reply announced its own end and reached it: the full
// Content-Length, or the final chunk of size 0. Bytes that arrived before the cut are written in
// either case, even from a chunk that is incomplete.
TEST_F(DownloadFileTest, ReplyCutByTheServersCloseKeepsItsBytesButIsNotDelivered) {
  struct Case {
    const char* name;
    const char* reply;  // all the server sends before it closes
    const char* kept;
    bool delivered;
  };
  const Case cases[] = {
      {"a length, part of the body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", "abc", false},
      {"a length, all of the body", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", "abc", true},
      {"chunks without the last one",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n", "abcde", false},
      {"chunks cut inside one", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n5\r\nde",
       "abcde", false},
      {"chunks up to the last one",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", "abc", true},
      {"a resumed part cut again",
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 4-9/10\r\nContent-Length: 6\r\n\r\nef", "abcdef",
       false},
      {"no header at all", "HTTP/1.1 200 OK\r\nContent-Len", kMissing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    w_->Show();
    DeleteOneFile(Cache("a\\x.zip"));
    // The range 4-9 of 10 needs a local file of 4 bytes to continue. The reply then adds 2 of its
    // 6 bytes, leaving "abcdef", still short of 10.
    if (string(c.reply).find(" 206 ") != string::npos) PlantFile(Cache("a\\x.zip"), "abcd");
    SetupSettings.InstallSucceeded = true;
    w_->Transfer.TargetFile = kTarget;
    Server().Accept().ExpectRequest().Reply(c.reply).Close();
    EXPECT_EQ(Cache("a\\x.zip"), Download());
    EXPECT_EQ(c.kept, Contents(Cache("a\\x.zip")));
    EXPECT_EQ(c.delivered, SetupSettings.InstallSucceeded);
    EXPECT_TRUE(ShownMessageBoxes().empty());
  }
}

// Each request's log line counts the body bytes its own reply brought: not
// those of the reply before it on the connection, nor the part a resume
// continues.
TEST_F(DownloadFileTest, EachLogLineCountsTheBytesOfItsOwnReply) {
  const string catalogue(817, 'c');
  struct Case {
    const char* name;
    string reply;       // to the second request, then the server closes
    bool part;          // a part of 5 bytes stands for the second file
    const char* logged;  // the second line's status, count and what follows them
  };
  const Case cases[] = {
      {"a garbled status line and a blank line", "ab\n\n", false, ": ab, 0 bytes, "},
      {"a garbled status line, then the close", "HTTX", false, ": no reply, 0 bytes, "},
      {"an empty header", "\r\n\r\n", false, ": no reply, 0 bytes, "},
      {"404 with a body", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", false,
       ": HTTP/1.1 404 Not Found, 0 bytes, "},
      {"a resumed part", "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 5-7/8\r\nContent-Length: 3\r\n\r\n+++",
       true, ": HTTP/1.1 206 Partial Content, 3 bytes, resumed from 5, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    w_->Show();
    DeleteOneFile(Cache("programlist.ini"));
    DeleteOneFile(Cache("a\\x.zip"));
    if (c.part) PlantFile(Cache("a\\x.zip"), "hello");
    Server().Accept().ExpectRequest().Reply(Ok(catalogue)).Accept().ExpectRequest().Reply(c.reply).Close();
    const string log = FreshTestFolder() + "run.log";
    ASSERT_TRUE(OpenRunLog(log));
    w_->Transfer.TargetFile = "/programlist.ini";
    Download("http://server.test/programlist.ini");
    w_->Transfer.TargetFile = kTarget;
    Download();
    CloseRunLog();
    ASSERT_EQ(2u, Server().Requests().size());
    const string logged = Contents(log);
    const size_t first = logged.find("GET http://server.test/programlist.ini: HTTP/1.1 200 OK, 817 bytes, ");
    EXPECT_NE(string::npos, first) << logged;
    const size_t second = logged.find(string("GET ") + kUrl + ": ");
    ASSERT_NE(string::npos, second) << logged;
    const string line = logged.substr(second, logged.find('\n', second) - second);
    EXPECT_NE(string::npos, line.find(c.logged)) << line;
  }
}

// Before any header arrives the file is not created, so a time-out leaves no empty file that a
// later run would try to continue.
TEST_F(DownloadFileTest, SilentServerTimesOutWithNothingWritten) {
  ExpectMessageBox("Operation timed out", kBoxOk, kAnswerOk);
  Server().Accept().ExpectRequest().StaySilent();
  EXPECT_EQ(Cache("a\\x.zip"), Download());
  EXPECT_EQ(kMissing, Contents(Cache("a\\x.zip")));
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
}

// ---- Redirects ----

TEST_F(DownloadFileTest, RedirectsAreFollowedOnTheRightConnection) {
  struct Case {
    const char* name;
    // Receives both peers so that a row can queue steps on either; most rows ignore the second.
    std::function<void(SocketScript& server, SocketScript& other)> script;
    vector<string> serverRequests;
    int serverConnections;
    vector<string> otherRequests;
    const char* result;  // relative to the cache
  };
  const Case cases[] = {
      {"absolute: a new connection to the host it names",
       [](SocketScript& server, SocketScript& other) {
         server.Accept().ExpectRequest().Reply(Redirect("http://other.test/b/y.zip")).StaySilent();
         other.Accept().ExpectRequest().Reply(Ok("moved"));
       },
       {"GET /a/x.zip HTTP/1.1"}, 1, {"GET /b/y.zip HTTP/1.1"}, "b\\y.zip"},
      {"from the root: the same connection",
       [](SocketScript& server, SocketScript&) {
         server.Accept().ExpectRequest().Reply(Redirect("/c/z.zip")).ExpectRequest().Reply(Ok("moved"));
       },
       {"GET /a/x.zip HTTP/1.1", "GET /c/z.zip HTTP/1.1"}, 1, {}, "c\\z.zip"},
      {"relative: after the old path's last slash",
       [](SocketScript& server, SocketScript&) {
         // The name replaces what follows the last slash of the old path: "/a/x.zip" with
         // "b/c.zip" becomes "/a/b/c.zip", and the cache path has the same folders.
         server.Accept().ExpectRequest().Reply(Redirect("b/c.zip")).ExpectRequest().Reply(Ok("moved"));
       },
       {"GET /a/x.zip HTTP/1.1", "GET /a/b/c.zip HTTP/1.1"}, 1, {}, "a\\b\\c.zip"},
      {"escaped Location is decoded, the request escaped again",
       [](SocketScript& server, SocketScript&) {
         // The decoded form "/c/z q.zip" names the local file, while the request needs the blank
         // as %20 again.
         server.Accept().ExpectRequest().Reply(Redirect("%2Fc%2Fz%20q.zip")).ExpectRequest().Reply(Ok("moved"));
       },
       {"GET /a/x.zip HTTP/1.1", "GET /c/z%20q.zip HTTP/1.1"}, 1, {}, "c\\z q.zip"},
      {"from HTTP/1.0: a new connection",
       [](SocketScript& server, SocketScript&) {
         // The server stays open and silent here, so the second connection is the client's own
         // choice and not a reaction to a close.
         server.Accept().ExpectRequest().Reply(Redirect("/c/z.zip", "HTTP/1.0")).StaySilent();
         server.Accept().ExpectRequest().Reply(Ok("moved"));
       },
       {"GET /a/x.zip HTTP/1.1", "GET /c/z.zip HTTP/1.1"}, 2, {}, "c\\z.zip"},
      {"the server closes after a same-server redirect: a new connection",
       [](SocketScript& server, SocketScript&) {
         server.Accept().ExpectRequest().Reply(Redirect("/c/z.zip")).Close();
         server.Accept().ExpectRequest().Reply(Ok("moved"));
       },
       {"GET /a/x.zip HTTP/1.1", "GET /c/z.zip HTTP/1.1"}, 2, {}, "c\\z.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    w_->Show();
    w_->Transfer.TargetFile = kTarget;
    // Set up in each row, even where no redirect leads there, so that its request list can be
    // compared with an empty one.
    SocketScript& other = ScriptPeer("other.test", "80");
    c.script(Server(), other);
    EXPECT_EQ(Cache(c.result), Download());
    // The return value follows the redirect to the new name, but TargetFile keeps the local path
    // of the name first asked for. Callers who need the file that was written must use the return
    // value.
    EXPECT_EQ(Cache("a\\x.zip"), w_->Transfer.TargetFile);
    EXPECT_EQ("moved", Contents(Cache(c.result)));
    EXPECT_EQ(c.serverRequests, RequestLines(Server()));
    EXPECT_EQ(c.serverConnections, Server().Accepted());
    EXPECT_EQ(c.otherRequests, RequestLines(other));
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
  }
}

// Both hosts are reached through the same proxy, yet the absolute redirect still opens a second
// connection. The request and its Host line must name the new host, not the old one.
TEST_F(DownloadFileTest, AbsoluteRedirectGoesThroughTheProxyToo) {
  w_->ProxyHost->SetCaption("proxy.test");
  w_->ProxyPort->SetCaption("8080");
  w_->UseProxy->SetValue(1);
  SocketScript& proxy = ScriptPeer("proxy.test", "8080");
  proxy.Accept().ExpectRequest().Reply(Redirect("http://other.test/b/y.zip")).StaySilent();
  proxy.Accept().ExpectRequest().Reply(Ok("moved"));
  EXPECT_EQ(Cache("b\\y.zip"), Download());
  EXPECT_EQ((vector<string>{"GET http://server.test/a/x.zip HTTP/1.1",
                            "GET http://other.test/b/y.zip HTTP/1.1"}),
            RequestLines(proxy));
  EXPECT_NE(string::npos, proxy.Requests().at(1).find("Host: other.test\r\n"));
  EXPECT_EQ(2, proxy.Accepted());
}

TEST_F(DownloadFileTest, RedirectChainsEndAfterTwentyAndWithoutLocationAsErrors) {
  struct Case {
    const char* name;
    int redirects;   // same-server redirects before the last reply
    string last;     // the last reply
    bool delivered;
  };
  const Case cases[] = {
      {"twenty redirects are followed", 20, Ok("moved"), true},
      {"the twenty-first is an error", 21, Ok("moved"), false},
      {"a redirect without Location is an error", 0,
       "HTTP/1.1 301 Moved\r\nContent-Length: 0\r\n\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    w_->Show();
    SetupSettings.InstallSucceeded = true;
    w_->Transfer.TargetFile = kTarget;
    // A single connection is scripted for the whole chain, as redirects on the same server reuse
    // it.
    Server().Accept();
    for (int i = 1; i <= c.redirects; ++i) {
      Server().ExpectRequest().Reply(Redirect("/r" + std::to_string(i)));
    }
    Server().ExpectRequest().Reply(c.last).StaySilent();
    Download();
    // One request comes first and one follows each redirect taken. Twenty redirects make 21
    // requests; with 21 redirects there are also 21, because the last reply is refused rather than
    // followed. A redirect without Location leaves 1.
    size_t requests = c.delivered ? c.redirects + 1 : std::min(c.redirects, 20) + 1;
    EXPECT_EQ(requests, Server().Requests().size());
    EXPECT_EQ(c.delivered, SetupSettings.InstallSucceeded);
  }
}

// ---- Paths that would leave the cache ----

TEST_F(DownloadFileTest, FileThatWouldLeaveTheCacheIsSkippedAsAfterIgnore) {
  // Named so by the caller: nothing is asked of the network at all.
  w_->Transfer.TargetFile = "/../outside.zip";
  // An empty result tells the caller that there is no local path, and TargetFile was rejected
  // before any attempt to connect.
  EXPECT_EQ("", Download("http://server.test/../outside.zip"));
  EXPECT_EQ(0, Server().Attempts());
  EXPECT_FALSE(SetupSettings.InstallSucceeded);

  // Reached by a redirect: the file is given up before its request.
  SetupSettings.InstallSucceeded = true;
  w_->Transfer.TargetFile = kTarget;
  // The first ".." leads from "a" back to the root and the second would leave it. The path
  // therefore has to be checked again after a redirect, not just at the start.
  Server().Accept().ExpectRequest().Reply(Redirect("/a/../../outside.zip")).StaySilent();
  // The result is the path of the original name, although no file was stored there.
  EXPECT_EQ(Cache("a\\x.zip"), Download());
  EXPECT_EQ(1u, Server().Requests().size());
  // This is where the file would lie if the path were followed one level up from the download
  // folder.
  EXPECT_EQ(kMissing, Contents(install_ + "outside.zip"));
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

// ---- A refused send ----

TEST_F(DownloadFileTest, RefusedSendReconnectsOnceThenCountsAsUnreachable) {
  // The first connection is accepted but refuses the request, so the client connects again and
  // repeats it. The user is not asked as long as the second try works.
  Server().Accept().FailSend().Accept().ExpectRequest().Reply(Ok("second time"));
  EXPECT_EQ(Cache("a\\x.zip"), Download());
  EXPECT_EQ("second time", Contents(Cache("a\\x.zip")));
  EXPECT_EQ(2, Server().Accepted());
  EXPECT_TRUE(SetupSettings.InstallSucceeded);

  w_->Transfer.TargetFile = "/b.zip";
  // Both tries fail, and the download is then treated like an unreachable server. The steps are
  // added to the same peer, so its count goes from 2 to 4.
  Server().Accept().FailSend().Accept().FailSend();
  ExpectMessageBox(kCouldNotConnect, kChoiceStyle, kAnswerIgnore);
  // Ignore still returns the cache path although no file is there, so a returned path alone is no
  // proof of a download.
  EXPECT_EQ(Cache("b.zip"), Download("http://server.test/b.zip"));
  EXPECT_EQ(4, Server().Accepted());
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
}

// ---- Offline, the unreachable server, and the user's answers ----

enum Copy { kNoCopy, kCacheCopy, kProgramCopy };

// Runs through the answers for offline mode and for a server that cannot be reached. A copy in the
// cache or beside the program is used directly when offline, and offered when the connection
// fails, unless download-only is on. Ignore may return the path of an existing copy, but the file
// still counts as failed.
TEST_F(DownloadFileTest, OfflineAndUnreachableAnswers) {
  struct Box {
    const char* text;
    int style;
    int answer;
  };
  struct Case {
    const char* name;
    bool offline;
    bool downloadOnly;
    Copy copy;
    // These come before the accepting step, so with 1 the first attempt fails and a Retry reaches
    // the server.
    int connectsIgnored;  // attempts the server never answers before it accepts
    vector<Box> boxes;
    Copy result;  // where the returned file lies; kNoCopy: the cache path, missing
    bool fetched;
    bool succeeded;
    bool canceled;
    bool offlineAfter;
  };
  const Case cases[] = {
      {"offline, a copy in the cache", true, false, kCacheCopy, 0, {}, kCacheCopy, false, true, false, true},
      {"offline, a copy beside the program", true, false, kProgramCopy, 0, {}, kProgramCopy, false, true, false, true},
      {"offline, no copy, stay offline", true, false, kNoCopy, 0, {{kToOnline, kSwitchStyle, kAnswerNo}},
       kNoCopy, false, false, false, true},
      {"offline, no copy, go online", true, false, kNoCopy, 0, {{kToOnline, kSwitchStyle, kAnswerYes}},
       kCacheCopy, true, true, false, false},
      {"unreachable, Retry, then the server answers", false, false, kNoCopy, 1,
       {{kCouldNotConnect, kChoiceStyle, kAnswerRetry}}, kCacheCopy, true, true, false, false},
      {"unreachable, Ignore", false, false, kNoCopy, 1, {{kCouldNotConnect, kChoiceStyle, kAnswerIgnore}},
       kNoCopy, false, false, false, false},
      {"unreachable, Ignore with a copy beside the program", false, true, kProgramCopy, 1,
       {{kCouldNotConnect, kChoiceStyle, kAnswerIgnore}}, kProgramCopy, false, false, false, false},
      {"unreachable, Abort", false, false, kNoCopy, 1, {{kCouldNotConnect, kChoiceStyle, kAnswerAbort}},
       kNoCopy, false, false, true, false},
      {"unreachable with a copy, switch to offline", false, false, kProgramCopy, 1,
       {{kToOffline, kSwitchStyle, kAnswerYes}}, kProgramCopy, false, true, false, true},
      {"unreachable with a copy, stay online, Ignore", false, false, kCacheCopy, 1,
       {{kToOffline, kSwitchStyle, kAnswerNo}, {kAfterDeclined, kChoiceStyle, kAnswerIgnore}},
       kCacheCopy, false, false, false, false},
      {"unreachable, download only: no offer of the copy", false, true, kCacheCopy, 1,
       {{kCouldNotConnect, kChoiceStyle, kAnswerIgnore}}, kCacheCopy, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    // A new wizard is needed for each row, because after an Abort it stays canceled and further
    // downloads return at once.
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->InstallPath->SetCaption(install_);
    w_->UseProxy->SetValue(0);
    DeleteOneFile(Cache("a\\x.zip"));
    // Both places are cleared, since a copy left in either would change which question is asked.
    DeleteOneFile(ProgramCopy("a\\x.zip"));
    if (c.copy == kCacheCopy) PlantFile(Cache("a\\x.zip"), "cached");
    if (c.copy == kProgramCopy) PlantFile(ProgramCopy("a\\x.zip"), "beside");
    w_->OfflineInstall->SetValue(c.offline ? 1 : 0);
    w_->DownloadOnly->SetValue(c.downloadOnly ? 1 : 0);
    SetupSettings.InstallSucceeded = true;
    w_->Transfer.TargetFile = kTarget;
    for (int i = 0; i < c.connectsIgnored; ++i) Server().IgnoreConnect();
    // Queued for rows that never connect as well, so the count of accepted connections shows
    // whether the server was contacted successfully.
    Server().Accept().ExpectRequest().Reply(Ok("fetched"));
    for (const Box& box : c.boxes) ExpectMessageBox(box.text, box.style, box.answer);

    // With kNoCopy the cache path is still returned, and a check below confirms that no file is
    // there.
    string expected = c.result == kProgramCopy ? ProgramCopy("a\\x.zip") : Cache("a\\x.zip");
    EXPECT_EQ(expected, Download());
    EXPECT_EQ(expected, w_->Transfer.TargetFile);
    if (c.fetched) EXPECT_EQ("fetched", Contents(expected));
    if (c.result == kNoCopy) EXPECT_EQ(kMissing, Contents(expected));
    EXPECT_EQ(c.fetched ? 1 : 0, Server().Accepted());
    EXPECT_EQ(c.succeeded, SetupSettings.InstallSucceeded);
    // Answering the switch question changes the wizard's own offline setting, so the choice lasts
    // beyond this one file.
    EXPECT_EQ(c.offlineAfter, w_->OfflineInstall->value != 0);
    EXPECT_EQ(c.canceled, w_->SetupCanceled);
    // An expected dialog that was not shown would remain in this list.
    EXPECT_TRUE(PendingMessageBoxes().empty());
    // A copy beside the program is used where it lies and is not copied into the cache.
    if (c.copy == kProgramCopy) EXPECT_EQ(kMissing, Contents(Cache("a\\x.zip")));
  }
}

// Abort cancels the whole setup and not just the file: the wizard shows its final page, hides Next
// and turns Cancel into Close.
TEST_F(DownloadFileTest, AbortShowsTheCanceledPageAndLaterCallsReturnAtOnce) {
  Server().IgnoreConnect();
  ExpectMessageBox(kCouldNotConnect, kChoiceStyle, kAnswerAbort);
  Download();
  EXPECT_TRUE(w_->SetupCanceled);
  EXPECT_TRUE(w_->SetupStep[3]->IsShown());
  EXPECT_FALSE(w_->SetupStep[0]->IsShown());
  EXPECT_EQ("Setup canceled", w_->FinalTitle->caption);
  EXPECT_EQ("&Close", w_->cmdCancel->caption);
  EXPECT_FALSE(w_->cmdNext->visible);

  w_->Transfer.TargetFile = "/next.zip";
  // The server would accept now, so an unchanged count of attempts shows that the canceled wizard
  // did not even try. The count of 1 is the ignored attempt from before.
  Server().Accept();
  EXPECT_EQ("", Download("http://server.test/next.zip"));
  // A call that returns at once leaves TargetFile as it was given, without turning it into a local
  // path.
  EXPECT_EQ("/next.zip", w_->Transfer.TargetFile);
  EXPECT_EQ(1, Server().Attempts());
}

TEST_F(DownloadFileTest, CancelDuringABodyStopsAtTheNextData) {
  // The parts arrive at 0, 3000 and 6000 on the virtual clock, and the click at 2000 falls into
  // the first pause.
  Server().Accept().ExpectRequest()
      .Reply("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc")
      .Pause(3000).Reply("def").Pause(3000).Reply("ghi");
  // Runs the click while Download is still waiting, as the call does not return before then.
  Meanwhile user;
  user.After(2000, [this] {
    ExpectMessageBox(kCancelQuestion, kCancelStyle, kAnswerYes);
    w_->cmdCancel->RaiseClick();
  });
  EXPECT_EQ(Cache("a\\x.zip"), Download());
  // The cancel is noticed when data next arrives. "def" at 3000 is still written, then the call
  // stops without waiting for "ghi", which gives six bytes and a clock of 3000.
  EXPECT_EQ("abcdef", Contents(Cache("a\\x.zip")));
  EXPECT_TRUE(w_->SetupCanceled);
  EXPECT_EQ(3000, VirtualClockNow());
  w_->Transfer.TargetFile = kTarget;
  EXPECT_EQ("", Download());
}

TEST_F(DownloadFileTest, UnloadClosesTheConnection) {
  Server().Accept();
  // Connects without starting a download, so that the window is closed while a connection is open
  // and idle.
  ASSERT_TRUE(ConnectForHTTPRequest(w_->Transfer, "server.test"));
  ExpectMessageBox(kCancelQuestion, kCancelStyle, kAnswerYes);
  // Even with Yes as the answer the first Close is refused, and both the window and the connection
  // remain. The second Close has no dialog queued; it goes through, closes the socket and asks the
  // host to quit.
  EXPECT_FALSE(w_->Close());
  EXPECT_EQ(kSocketConnected, SocketState(w_->Transfer.Sock));
  EXPECT_TRUE(w_->Close());
  EXPECT_EQ(kSocketClosed, SocketState(w_->Transfer.Sock));
  EXPECT_TRUE(HostQuitRequested());
}

}  // namespace
