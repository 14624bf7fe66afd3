// reply_reception_contract_test.cpp: reply bodies written into real cache files on both platforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "support/reply_files.h"
#include "support/test_world.h"
#include "transfer/cache_path.h"
#include "files/file_modified_time.h"
#include "transfer/http_date.h"
#include "transfer/reply_reception.h"
#include "ui/progress_bar.h"

namespace {

// SetInstallFolderSource is handed a plain function, so the current test's folder reaches it
// through this variable. SetUp fills it before registering the reader.
std::string contractInstallFolder;
std::string ReadContractInstallFolder() { return contractInstallFolder; }

// Stands for "no cache file" in both directions: as an old content it means none is created, as a
// read result it means none was found. An empty string would not do, since a reply of length zero
// leaves an empty file.
const char kNone[] = "<none>";

class ReplyFiles : public testing::Test {
 protected:
  void SetUp() override {
    contractInstallFolder = FreshTestFolder();
    SetInstallFolderSource(ReadContractInstallFolder);
    state.SetupCanceled = &canceled;
    state.FileBar = &bar;
    state.RequestPath = "/sub/dir/archive.zip?v=2";
    cacheFile = UrlToCachePath(state.RequestPath);
  }
  // A reply without a length leaves its file open, so the close comes first, while the folder
  // source is still set.
  void TearDown() override {
    CloseReplyFiles(state);
    SetInstallFolderSource(nullptr);
  }
  // Closing must come before the assignment, which overwrites the file number in the old state.
  // The fresh state has lost its pointers and path, so they are set again; the path must stay the
  // one SetUp used, because cacheFile is not worked out anew.
  void Restart() {
    CloseReplyFiles(state);
    state = TransferState();
    state.SetupCanceled = &canceled;
    state.FileBar = &bar;
    state.RequestPath = "/sub/dir/archive.zip?v=2";
    bar.SetValue(0);
  }
  void Feed(const std::vector<std::string>& pieces) { FeedReply(state, pieces); }
  std::string Cached() const { return ReadCacheFile(cacheFile, kNone); }
  void PutCacheFile(const std::string& contents) { ::PutCacheFile(state.RequestPath, cacheFile, contents); }

  TransferState state;
  bool canceled = false;
  ProgressBar bar;
  std::string cacheFile;
};

TEST_F(ReplyFiles, BodiesLandInTheCacheFolderOfThePath) {
  struct Case {
    const char* name;
    std::string old;
    std::vector<std::string> pieces;
    std::string expected;
    double bar;  // no length, no progress
  };
  // The explicit length keeps the leading NUL, at which a plain C string would end. The CR LF and
  // 0x1a bytes would show up any text-mode translation.
  const std::string binary("\0\r\n\xff\x1a", 5);
  // The chunked case splits both line ends and data: "5\r" waits for its "\n", two of the five
  // bytes come with that, and three more in the next piece. The second chunk carries an extension,
  // "2;x=y", that must not reach the file. In the 206 case bytes 5 to 9 arrive as "56" and "789"
  // and follow the five old bytes, giving ten.
  const std::vector<Case> cases = {
      {"length body, new folders", kNone, {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", binary}, binary, 100},
      {"length zero", "old", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}, "", 0},
      {"chunked in pieces", kNone,
       {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r", "\n" + binary.substr(0, 2),
        binary.substr(2) + "\r\n2;x=y\r\nok\r", "\n0\r\n\r\n"},
       binary + "ok", 0},
      {"206 continues", "01234",
       {"HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 5-9/10\r\nContent-Length: 5\r\n\r\n56", "789"},
       "0123456789", 100},
      {"200 replaces a longer file", "a partial file that is longer",
       {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nnew"}, "new", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.old != kNone) PutCacheFile(c.old);
    Feed(c.pieces);
    EXPECT_TRUE(state.CommandComplete);
    EXPECT_EQ(state.Body.FileNumber, kNoFile);
    EXPECT_EQ(Cached(), c.expected);
    EXPECT_EQ(bar.Value(), c.bar);
    // The next case may expect to start without a file, so none may be left over.
    DeleteOneFile(cacheFile);
  }
  EXPECT_TRUE(FolderExists(contractInstallFolder + "download\\sub\\dir\\"));
}

// Only headers are fed, so the decision falls before any body byte. With equal time and length 10
// the copy stays; with another time and length 11 it is deleted. Both replies count as complete
// and dropped.
TEST_F(ReplyFiles, CurrentCopyStaysStaleCopyGoes) {
  const std::string lastModified = "Sun, 06 Nov 1994 08:49:37 GMT";
  for (bool current : {true, false}) {
    SCOPED_TRACE(current ? "current" : "stale");
    Restart();
    PutCacheFile("0123456789");
    SetFileModifiedTime(cacheFile, ParseHttpDate(lastModified) + (current ? 0 : 1));
    Feed({"HTTP/1.1 200 OK\r\nLast-Modified: " + lastModified + "\r\nContent-Length: " + (current ? "10" : "11") +
          "\r\n\r\n"});
    EXPECT_TRUE(state.CommandComplete);
    EXPECT_TRUE(state.ReplyDropped);
    EXPECT_EQ(Cached(), current ? "0123456789" : kNone);
  }
}

// With neither a length nor chunks, only the end of the connection ends the body. The command
// therefore stays incomplete and the open file's number is handed over in CloseFileNumber, for the
// owner to close.
TEST_F(ReplyFiles, BodyToTheCloseIsClosedByItsOwner) {
  Feed({"HTTP/1.1 200 OK\r\n\r\nfirst ", "second"});
  EXPECT_FALSE(state.CommandComplete);
  EXPECT_EQ(state.CloseFileNumber, state.Body.FileNumber);
  CloseReplyFiles(state);
  EXPECT_EQ(Cached(), "first second");
  // Closed for good: the file can now be opened exclusively.
  FileOwner file(OpenFileHandle(cacheFile, kOpenForWrite, kShareNone));
  EXPECT_TRUE(file.IsOpen());
}

}  // namespace
