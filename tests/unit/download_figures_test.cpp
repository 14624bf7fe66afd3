// download_figures_test.cpp: the line under the file bar as a body comes in pieces on the virtual clock: its pace, a resumed file, no length, a redirect, the unattended log.
#include "transfer/download_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/run_log.h"
#include "platform/posix/posix_event_loop.h"
#include "support/line_recorder.h"
#include "support/reply_files.h"
#include "support/test_files.h"
#include "support/test_world.h"

namespace {

std::string installFolder;
std::string ReadInstallFolder() { return installFolder; }

const int64_t KB = 1024;
const std::string kPiece(KB, 'x');

class DownloadFigures : public testing::Test {
 protected:
  void SetUp() override {
    installFolder = FreshTestFolder();
    SetInstallFolderSource(ReadInstallFolder);
    state.SetupCanceled = &canceled;
    state.FileFigures = &line;
    state.RequestPath = "/d/file.bin";
    cacheFile = UrlToCachePath(state.RequestPath);
  }
  void TearDown() override {
    CloseReplyFiles(state);
    SetInstallFolderSource(nullptr);
  }
  // A piece of 1 KiB every 10 ms: 100 KiB/s.
  void FeedFor(int milliseconds) {
    for (int t = 0; t < milliseconds; t += 10) {
      AdvanceVirtualClock(10);
      TakeReplyData(state, kPiece);
    }
  }

  TransferState state;
  bool canceled = false;
  LineRecorder line;
  std::string cacheFile;
};

TEST_F(DownloadFigures, TheLineMovesFourTimesASecondAndGainsItsTimeLeftOnceItMeansSomething) {
  TakeReplyData(state, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(2048 * KB) + "\r\n\r\n");
  ASSERT_EQ(1u, line.texts.size());
  EXPECT_EQ("0 bytes of 2.0 MB", line.texts[0]);
  FeedFor(1000);  // 100 pieces
  EXPECT_EQ(5u, line.texts.size()) << "the start, then every quarter second";
  EXPECT_EQ("100 KB of 2.0 MB, 100 KB/s", line.Text());
  FeedFor(2000);
  EXPECT_EQ("300 KB of 2.0 MB, 100 KB/s, 18 s left", line.Text());
  // The last piece is shown at once, whatever the pace.
  const size_t before = line.texts.size();
  AdvanceVirtualClock(10);
  TakeReplyData(state, std::string(1748 * KB, 'y'));
  EXPECT_TRUE(state.CommandComplete);
  EXPECT_EQ(before + 1, line.texts.size());
  EXPECT_EQ("2.0 MB of 2.0 MB", line.Text().substr(0, 16));
  EXPECT_EQ(std::string::npos, line.Text().find("left"));
}

TEST_F(DownloadFigures, AResumedFileNoLengthARedirectAndAFetchAhead) {
  struct Case {
    const char* name;
    std::string cached;  // "" for none
    std::string header;
    bool ahead;
    std::vector<std::string> texts;  // the start's line, then after 1 s of 100 KiB/s
  } cases[] = {
      {"a 206 counts from where it resumed; the speed only what came now", std::string(1024 * KB, 'a'),
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 1048576-3145727/3145728\r\nContent-Length: 2097152\r\n",
       false, {"1.0 MB of 3.0 MB", "1.1 MB of 3.0 MB, 100 KB/s"}},
      {"no length: bytes and speed only", "", "HTTP/1.1 200 OK\r\nConnection: close\r\n", false,
       {"0 bytes", "100 KB, 100 KB/s"}},
      {"a chunked body", "", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", false, {"0 bytes"}},
      {"a redirect's body shows nothing", "", "HTTP/1.1 302 Found\r\nLocation: /e\r\nContent-Length: 999999\r\n",
       false, {}},
      {"a file fetched ahead leaves the line to the archive", "", "HTTP/1.1 200 OK\r\nContent-Length: 999999\r\n",
       true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseReplyFiles(state);
    state = TransferState();
    SetUp();
    state.Ahead = c.ahead;
    DeleteOneFile(cacheFile);
    if (!c.cached.empty()) PutCacheFile(state.RequestPath, cacheFile, c.cached);
    line.texts.clear();
    TakeReplyData(state, c.header + "\r\n");
    if (c.texts.size() == 2) FeedFor(1000);
    if (c.texts.empty()) {
      FeedFor(1000);
      EXPECT_TRUE(line.texts.empty());
    } else {
      ASSERT_FALSE(line.texts.empty());
      EXPECT_EQ(c.texts.front(), line.texts.front());
      EXPECT_EQ(c.texts.back(), line.Text());
    }
  }
}

TEST_F(DownloadFigures, AnUnattendedRunLogsTheFiguresOnceASecondNotPerPiece) {
  const std::string log = installFolder + "run.log";
  ASSERT_TRUE(OpenRunLog(log));
  state.LogFigures = true;
  TakeReplyData(state, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(350 * KB) + "\r\n\r\n");
  FeedFor(3500);  // 350 pieces, the last one ends the body
  CloseRunLog();
  const std::string text = ReadFileOr(log, "");
  std::vector<std::string> lines;
  for (size_t at = text.find("Fetching /d/file.bin: "); at != std::string::npos;
       at = text.find("Fetching /d/file.bin: ", at + 1)) {
    lines.push_back(text.substr(at + 22, text.find('\r', at) - at - 22));
  }
  // The start, each second, and the end.
  ASSERT_EQ(5u, lines.size()) << text;
  EXPECT_EQ("0 bytes of 350 KB", lines[0]);
  EXPECT_EQ("100 KB of 350 KB, 100 KB/s", lines[1]);
  EXPECT_EQ("200 KB of 350 KB, 100 KB/s, 2 s left", lines[2]);
  EXPECT_EQ("350 KB of 350 KB, 100 KB/s", lines[4]);
}

}  // namespace
