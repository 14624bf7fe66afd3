// download_pinned_test.cpp: DownloadFile with a pin against scripted servers: whole and resumed bodies, the mismatch box, cached and offline copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/file_pins.h"
#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "files/file_modified_time.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/own_module.h"
#include "platform/posix/posix_socket_script.h"
#include "platform/posix/posix_world.h"
#include "support/sha256_hex.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "support/wizard_test_end.h"
#include "transfer/http_date.h"

using std::string;

namespace {

// The path of this URL is kTarget, and Cache() and ProgramCopy() spell the same path with
// backslashes. The four have to change together.
const char* const kUrl = "http://server.test/a/x.zip";
const char* const kTarget = "/a/x.zip";
const char* const kMissing = "<missing>";
const char* const kSunday = "Sun, 06 Nov 1994 08:49:37 GMT";
const char* const kRight = "zipped";
const char* const kChanged = "zipPed";
// Holds kTarget written out, so a new target has to be put in here too.
const char* const kMismatch =
    "The file /a/x.zip that was downloaded is not the one the publisher released (its SHA-256 does not "
    "match).  Click Retry to download it again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";
const int kChoiceStyle = kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2;

// Content-Length is taken from the body, so the reply is consistent whatever the body is:
// Ok("zipped") announces 6. The fixed date lets a test stamp a planted file with kSunday and have
// it pass for the server's version.
string Ok(const string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nLast-Modified: " + kSunday +
         "\r\n\r\n" + body;
}

// The last position in Content-Range is inclusive: Resumed("zipped", 3) announces bytes 3-5/6 and
// a length of 3, then sends "ped". `from` must be below whole.size(), which also rules out an
// empty `whole`, where size() - 1 would wrap round.
string Resumed(const string& whole, size_t from) {
  return "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from) + "-" +
         std::to_string(whole.size() - 1) + "/" + std::to_string(whole.size()) +
         "\r\nContent-Length: " + std::to_string(whole.size() - from) + "\r\nLast-Modified: " + kSunday +
         "\r\n\r\n" + whole.substr(from);
}

// Goes by way of the hex text, so the pins in these tests are read by the same ReadPinValue that
// the damaged pin is given to.
FilePin PinOf(const string& bytes) { return ReadPinValue(Sha256Hex(bytes)); }

// SetUp makes the two folders once per test, and Restart renews the window, the host and the
// cached files in them. A test with a table calls Restart for each case, while a test of two
// linked calls must not, since that would delete the part it wants resumed.
class DownloadPinnedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    // Copied before the first change below, so that TearDown hands the earlier values to
    // EndWizardTest.
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    SetupSettings.UserAgentLine = "User-Agent: DARovad/1.2.0\r\n";
    programFolder_ = FreshTestFolder();
    // Placing the program in programFolder_ is what makes ProgramCopy() the copy beside the
    // program in the offline test.
    SetWorldOwnModule(programFolder_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
    install_ = FreshTestFolder();
    // Comes last because Restart uses install_ and, through ProgramCopy(), programFolder_.
    Restart();
  }
  void TearDown() override { EndWizardTest(w_, saved_); }

  // A fresh window and host for each case of a table.
  void Restart() {
    // Clears the scripts and counts of the case before, so the request counts asserted per case
    // start from zero.
    ResetPosixHost();
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->InstallPath->SetCaption(install_);
    w_->UseProxy->SetValue(0);
    // DownloadFile replaces this with the path of the local copy, so it has to be set again before
    // each call.
    w_->Transfer.TargetFile = kTarget;
    // The cases of a table share both folders, and a file left by one case would be resumed or
    // delivered in the next.
    DeleteOneFile(Cache());
    DeleteOneFile(ProgramCopy());
    // A failed or skipped download turns this false. It is set to true by hand so that a case does
    // not inherit the failure of the one before.
    SetupSettings.InstallSucceeded = true;
  }

  // Asking again for the same host and port gives the same script, so tests use this both to queue
  // replies and to read the requests afterwards. Port 80 is what kUrl means by naming none.
  SocketScript& Server() { return ScriptPeer("server.test", "80"); }
  string Cache() const { return install_ + "download\\a\\x.zip"; }
  string ProgramCopy() const { return programFolder_ + "download\\a\\x.zip"; }
  string Download(const FilePin& pin) { return w_->DownloadFile(kUrl, pin); }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  string install_;
  string programFolder_;
};

}  // namespace

TEST_F(DownloadPinnedTest, WholeBodyIsDeliveredOnlyWhenItMatches) {
  struct Case {
    const char* name;
    FilePin pin;
    string reply;
    int answer;          // to the mismatch box; 0: none comes
    bool secondFetch;    // Retry fetches the right bytes
    const char* kept;    // the cache file at the end
    bool succeeded;
    bool canceled;
  };
  // The body comes as "zip" and "ped" with no Content-Length, so the hash must be taken over the
  // joined chunk data, without the chunk size lines.
  const string chunked = string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nLast-Modified: ") + kSunday + "\r\n\r\n3\r\nzip\r\n3\r\nped\r\n0\r\n\r\n";
  const Case cases[] = {
      {"matching", PinOf(kRight), Ok(kRight), 0, false, kRight, true, false},
      {"matching, in chunks", PinOf(kRight), chunked, 0, false, kRight, true, false},
      {"one byte changed, Retry fetches it whole", PinOf(kRight), Ok(kChanged), kAnswerRetry, true, kRight, true,
       false},
      {"one byte changed, Ignore", PinOf(kRight), Ok(kChanged), kAnswerIgnore, false, kMissing, false, false},
      {"one byte changed, Abort", PinOf(kRight), Ok(kChanged), kAnswerAbort, false, kMissing, false, true},
      {"a damaged pin matches nothing", ReadPinValue("not a hash"), Ok(kRight), kAnswerIgnore, false, kMissing,
       false, false},
      {"a byte too many", PinOf(kRight), Ok(string(kRight) + "!"), kAnswerIgnore, false, kMissing, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Server().Accept().ExpectRequest().Reply(c.reply);
    // Retry opens a second connection, so its reply needs an Accept of its own.
    if (c.secondFetch) Server().Accept().ExpectRequest().Reply(Ok(kRight));
    if (c.answer != 0) ExpectMessageBox(kMismatch, kChoiceStyle, c.answer);
    // The cache path is returned even after Ignore or Abort, when no file is there. Success shows
    // in InstallSucceeded and not in the result.
    EXPECT_EQ(Cache(), Download(c.pin));
    EXPECT_EQ(Cache(), w_->Transfer.TargetFile);
    EXPECT_EQ(c.kept, ReadFileOr(Cache(), kMissing));
    EXPECT_EQ(c.succeeded, SetupSettings.InstallSucceeded);
    EXPECT_EQ(c.canceled, w_->SetupCanceled);
    std::vector<string> requests = Server().Requests();
    ASSERT_EQ(c.secondFetch ? 2u : 1u, requests.size());
    // Rejected bytes are not kept as a part to resume, so the request after Retry asks for the
    // whole file again, like the first.
    for (const string& request : requests) EXPECT_EQ(string::npos, request.find("Range:"));
    // The delivered file carries the server's Last-Modified. The comparison is by the second
    // because an HTTP date holds nothing finer.
    if (c.succeeded) EXPECT_TRUE(SameSecond(ParseHttpDate(kSunday), GetFileModifiedTime(Cache())));
    // Shows that the box expected above really came, which the other checks would not prove.
    EXPECT_TRUE(PendingMessageBoxes().empty());
  }
}

// The pin is checked against the bytes already on disk and the new ones together: "zap" continued
// with "ped" gives "zapped" and is refused, though each received byte was right.
TEST_F(DownloadPinnedTest, ResumedPartCountsWithTheRest) {
  struct Case {
    const char* name;
    const char* part;   // planted in the cache before the call
    string reply;       // to the request for the rest
    bool mismatch;      // the box comes (answered Ignore)
  };
  // In the last two rows the server does not continue at the offset asked for. The body then
  // replaces the old part from its first byte, and the longer old file must be cut to six bytes or
  // its tail would spoil the hash.
  const Case cases[] = {
      {"the right part, continued", "zip", Resumed(kRight, 3), false},
      {"a wrong part, continued by the right rest", "zap", Resumed(kRight, 3), true},
      {"a wrong part the server replaces with a whole body", "zap", Ok(kRight), false},
      {"a part longer than the file, replaced from 0", "zipped and more", Resumed(kRight, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Stamped with the server's time, as a part an earlier run left: it is continued.
    PlantFile(Cache(), c.part);
    // Follows the planting, since writing the file would set its time anew.
    SetFileModifiedTime(Cache(), ParseHttpDate(kSunday));
    Server().Accept().ExpectRequest().Reply(c.reply);
    if (c.mismatch) ExpectMessageBox(kMismatch, kChoiceStyle, kAnswerIgnore);
    Download(PinOf(kRight));
    // A mismatch removes the file as a whole, along with the part that was there before the call.
    EXPECT_EQ(c.mismatch ? kMissing : kRight, ReadFileOr(Cache(), kMissing));
    EXPECT_EQ(!c.mismatch, SetupSettings.InstallSucceeded);
    ASSERT_EQ(1u, Server().Requests().size());
    // The range starts at the length of the part: "zip" asks for bytes=3-, and the fifteen bytes
    // of "zipped and more" for bytes=15-.
    EXPECT_NE(string::npos, Server().Requests()[0].find("Range: bytes=" + std::to_string(string(c.part).size()) + "-"));
  }
}

TEST_F(DownloadPinnedTest, PartCutShortStaysAndTheNextCallCompletesIt) {
  // The header still promises six bytes, but three are cut from the end and the connection closes
  // after "zip". This has to count as an incomplete transfer and not as a mismatch, which would
  // delete the part.
  Server().Accept().ExpectRequest().Reply(Ok(kRight).substr(0, Ok(kRight).size() - 3)).Close();
  Download(PinOf(kRight));
  EXPECT_EQ("zip", ReadFileOr(Cache(), kMissing)) << "no box: a part is kept for the resume";
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  EXPECT_TRUE(ShownMessageBoxes().empty());

  // The flag and the target are reset by hand, because Restart would delete the part this second
  // call is to complete.
  SetupSettings.InstallSucceeded = true;
  w_->Transfer.TargetFile = kTarget;
  Server().Accept().ExpectRequest().Reply(Resumed(kRight, 3));
  Download(PinOf(kRight));
  EXPECT_EQ(kRight, ReadFileOr(Cache(), kMissing));
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
}

// The planted file gets no server date and no reply is scripted: a matching hash is enough to
// deliver it without connecting.
TEST_F(DownloadPinnedTest, CachedCopyThatMatchesNeedsNoRequest) {
  PlantFile(Cache(), kRight);
  EXPECT_EQ(Cache(), Download(PinOf(kRight)));
  EXPECT_EQ(Cache(), w_->Transfer.TargetFile);
  EXPECT_EQ(0, Server().Attempts());
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
}

// The cached copy has the length and date of the server's file but one changed byte, so the
// server's answer alone would let it stand. The pin must reject it and cause a second, whole
// fetch.
TEST_F(DownloadPinnedTest, WholeCopyTheServerCallsCurrentMustMatchToo) {
  struct Case {
    const char* name;
    string reply;  // to the request with the Range line
  };
  const Case cases[] = {
      {"same time and length: dropped", Ok(kRight)},
      {"a 416 to the range", "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */6\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    PlantFile(Cache(), kChanged);
    SetFileModifiedTime(Cache(), ParseHttpDate(kSunday));
    Server().Accept().ExpectRequest().Reply(c.reply);
    Server().Accept().ExpectRequest().Reply(Ok(kRight));
    Download(PinOf(kRight));
    EXPECT_EQ(kRight, ReadFileOr(Cache(), kMissing));
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
    ASSERT_EQ(2u, Server().Requests().size());
    // All six bytes are on disk, so the range begins just past the last one, at 6.
    EXPECT_NE(string::npos, Server().Requests()[0].find("Range: bytes=6-"));
    EXPECT_EQ(string::npos, Server().Requests()[1].find("Range:")) << "fetched whole";
  }
}

TEST_F(DownloadPinnedTest, OfflineOnlyAMatchingCopyIsDelivered) {
  struct Case {
    const char* name;
    const char* cached;   // nullptr: none
    const char* beside;   // the copy beside the program; nullptr: none
    bool fromBeside;      // the result is the copy beside the program
    bool succeeded;
  };
  const Case cases[] = {
      {"a matching cached copy", kRight, nullptr, false, true},
      {"a cached copy that does not match", kChanged, nullptr, false, false},
      {"a copy beside the program that does not match", nullptr, kChanged, true, false},
      {"a cached copy that does not match, a matching one beside the program", kChanged, kRight, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Set after Restart, which makes a new window.
    w_->OfflineInstall->SetValue(1);
    if (c.cached != nullptr) PlantFile(Cache(), c.cached);
    if (c.beside != nullptr) PlantFile(ProgramCopy(), c.beside);
    // A path comes back even when nothing matches: the cached copy's if there is one, else that of
    // the copy beside the program. A matching copy beside the program wins over a cached one that
    // does not match.
    EXPECT_EQ(c.fromBeside ? ProgramCopy() : Cache(), Download(PinOf(kRight)));
    EXPECT_EQ(c.succeeded, SetupSettings.InstallSucceeded);
    EXPECT_EQ(0, Server().Attempts());
    EXPECT_TRUE(ShownMessageBoxes().empty());
    // Unlike online, a cached copy that fails the pin is left in place, since nothing can be
    // fetched to replace it.
    if (c.cached != nullptr) EXPECT_EQ(c.cached, ReadFileOr(Cache(), kMissing)) << "offline writes nothing";
  }
}
