// reply_reception_test.cpp: replies fed to the DataArrival handler in pieces, checked byte for byte in the cache.
#include "transfer/reply_reception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/posix/posix_event_loop.h"
#include "support/reply_files.h"
#include "support/test_world.h"
#include "transfer/cache_path.h"
#include "files/file_modified_time.h"
#include "transfer/http_date.h"
#include "transfer/receive_buffer.h"
#include "transfer/reply_headers.h"
#include "ui/progress_bar.h"

namespace {

// Feeds HTTP replies in pieces to the reception code and checks the transfer state, the progress
// bar and the cache file afterwards. Bytes gather in the receive buffer until the header's blank
// line; then the body is written to the cache file, only counted, or left alone when the reply
// ends at its header. The install folder is handed over through a plain function, so it lives here
// and not in the fixture. Tests with several replies call Restart() in between, which leaves the
// cache file on disk, so cases that need a clean start delete it themselves.
std::string installFolder;
std::string ReadInstallFolder() { return installFolder; }

// Stands for "no cache file", so that a missing file differs from an empty one, whose contents are
// "".
const char kMissing[] = "<missing>";
const std::string kLastModified = "Sun, 06 Nov 1994 08:49:37 GMT";

class ReplyReception : public testing::Test {
 protected:
  void SetUp() override {
    installFolder = FreshTestFolder();
    SetInstallFolderSource(ReadInstallFolder);
    state.SetupCanceled = &canceled;
    state.FileBar = &bar;
    state.RequestPath = "/d/file.bin";
    // The install folder source is set above, before this path is worked out.
    cacheFile = UrlToCachePath(state.RequestPath);
  }
  void TearDown() override {
    // A test may end in the middle of a body, so its file is closed before the folder source is
    // withdrawn.
    CloseReplyFiles(state);
    SetInstallFolderSource(nullptr);
  }

  // A new request on the connection, as the command channel leaves the state.
  void Restart() {
    CloseReplyFiles(state);
    state.ReplyHeader.clear();
    state.CommandComplete = false;
    state.ReplyDropped = false;
    state.ReplyAbandoned = false;
    state.ExpectedLength = 0;
    ClearReceived(state);
    state.Body = ReplyBody();
    state.FileBarShown = UpdatePace();
    bar.SetValue(0);
  }
  void Feed(const std::vector<std::string>& pieces) { FeedReply(state, pieces); }
  std::string Cached() const { return ReadCacheFile(cacheFile, kMissing); }
  void PutCacheFile(const std::string& contents) { ::PutCacheFile(state.RequestPath, cacheFile, contents); }

  TransferState state;
  bool canceled = false;
  ProgressBar bar;
  std::string cacheFile;
};

// With CR LF the header is 39 bytes of a 59 byte reply. A first piece of 38 bytes ends in CR LF CR
// and must still wait, since a lone CR does not finish the blank line.
TEST_F(ReplyReception, HeaderEndsInEveryFormAndAtEverySplit) {
  const std::string body = "0123456789abcdefghij";
  for (const std::string lineEnd : {"\r\n", "\r", "\n"}) {
    std::string reply = "HTTP/1.1 200 OK" + lineEnd + "Content-Length: 20" + lineEnd + lineEnd + body;
    size_t headerSize = reply.size() - body.size();
    for (size_t split = 0; split <= reply.size(); ++split) {
      SCOPED_TRACE(testing::Message() << "line end " << lineEnd.size() << ", split at " << split);
      Restart();
      // The previous split left a whole file, which would spoil the check that nothing is written
      // before the header is complete.
      DeleteOneFile(cacheFile);
      Feed({reply.substr(0, split)});
      if (split < headerSize) {
        EXPECT_EQ(state.ReplyHeader, "");
        // Until the blank line is complete, no byte may be taken out of the buffer.
        EXPECT_EQ(ReceivedText(state), reply.substr(0, split));
        EXPECT_FALSE(FileExists(cacheFile));
      } else {
        // The stored header keeps the line end of its last field but not the second one that makes
        // the blank line.
        EXPECT_EQ(state.ReplyHeader, reply.substr(0, headerSize - lineEnd.size()));
      }
      EXPECT_EQ(state.CommandComplete, split == reply.size());
      // At the last split this piece is empty and must not disturb a reply that is already
      // complete.
      Feed({reply.substr(split)});
      EXPECT_TRUE(state.CommandComplete);
      EXPECT_EQ(state.ExpectedLength, 20);
      EXPECT_EQ(Cached(), body);
      EXPECT_EQ(bar.Value(), 100);
      EXPECT_EQ(state.Body.FileNumber, kNoFile);
      EXPECT_EQ(ReceivedSize(state), 0u);
    }
  }
}

const char kChunkedHeader[] = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// The reply is 115 bytes, so each piece can end at 116 places, which gives 6786 pairs. Together
// they cut through size lines, chunk data, the line ends behind the data and the trailer.
TEST_F(ReplyReception, ChunkedReplySplitAnywhereInThreePieces) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  const std::string reply = std::string(kChunkedHeader) + "1a;name=value\r\n" + letters + "\r\n3\r\nxyz\r\n" +
                            "0\r\nTrailer: x\r\n\r\n";
  for (size_t first = 0; first <= reply.size(); ++first) {
    // Starting at first lets the middle piece be empty.
    for (size_t second = first; second <= reply.size(); ++second) {
      SCOPED_TRACE(testing::Message() << "pieces end at " << first << " and " << second);
      Restart();
      Feed({reply.substr(0, first), reply.substr(first, second - first), reply.substr(second)});
      // ASSERT stops at the first bad pair instead of reporting thousands that fail for the same
      // reason.
      ASSERT_TRUE(state.CommandComplete);
      ASSERT_EQ(Cached(), letters + "xyz");
      // 1a is 26 letters and the second chunk adds 3. Size lines and line ends must not be
      // counted.
      ASSERT_EQ(state.Body.WriteOffset, 29);
      ASSERT_EQ(state.Body.FileNumber, kNoFile);
      // Trailer lines stay in the buffer, never looked at.
      ASSERT_EQ(ReceivedText(state), "Trailer: x\r\n\r\n");
    }
  }
}

// 8000 and FFFF have the top bit of 16 set and must still read as positive sizes. "g1" has no
// leading hex digit, so its size is 0 and it ends the body.
TEST_F(ReplyReception, ChunkSizesAreHexOfEitherCaseUpToTheFirstNonDigit) {
  struct Case {
    std::string sizeLine;
    int64_t size;
  };
  const std::vector<Case> cases = {
      {"1A", 26}, {"1a", 26}, {"8000", 32768}, {"FFFF", 65535}, {"1a;name=value", 26}, {"001a ", 26}, {"g1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeLine);
    Restart();
    std::string data(static_cast<size_t>(c.size), 'q');
    Feed({kChunkedHeader + c.sizeLine + "\r\n" + data + "\r\n0\r\n\r\n"});
    EXPECT_TRUE(state.CommandComplete);
    // Restart keeps the previous case's 26 byte file, so the 0 expected for "g1" also shows that
    // the file was emptied.
    EXPECT_EQ(Cached().size(), data.size());
  }
}

TEST_F(ReplyReception, ASizeBeyondAnyBufferIsWrittenAsItComesAndWaitsForTheTimeOut) {
  // 24 hex digits make 96 bits, more than any 64-bit size holds. The size must not wrap round to a
  // small number that would end the chunk early.
  Feed({std::string(kChunkedHeader) + "FFFFFFFFFFFFFFFFFFFFFFFF\r\n", std::string(1000, 'z')});
  EXPECT_FALSE(state.CommandComplete);
  EXPECT_EQ(ReceivedSize(state), 0u);
  EXPECT_EQ(Cached(), std::string(1000, 'z'));
}

// Lengths run from 1 to 97 and letters from A to Z. As 97 and 26 share no factor, a pair of length
// and letter returns only after 2522 chunks, so a lost or swapped chunk shows in the comparison.
TEST_F(ReplyReception, ManySmallChunksAndLargePiecesKeepEveryByte) {
  std::string body, reply = kChunkedHeader;
  for (int i = 0; i < 4000; ++i) {
    std::string chunk(1 + i % 97, static_cast<char>('A' + i % 26));
    body += chunk;
    char size[16];
    snprintf(size, sizeof size, "%zx", chunk.size());
    reply += std::string(size) + "\r\n" + chunk + "\r\n";
  }
  reply += "0\r\n\r\n";
  // One piece holds the whole reply, while pieces of 7 bytes often cut through size lines.
  for (size_t piece : {reply.size(), size_t(4096), size_t(1000), size_t(7)}) {
    SCOPED_TRACE(piece);
    Restart();
    for (size_t at = 0; at < reply.size(); at += piece) Feed({reply.substr(at, piece)});
    EXPECT_TRUE(state.CommandComplete);
    EXPECT_EQ(Cached(), body);
  }
}

// What a hostile server or anything on the path may send: lines that never
// end, headers and size lines beyond any bound, chunks as large as a file.
// Whatever comes, the bytes held in memory stay bounded, and a reply that
// cannot be taken is given up rather than gathered.
TEST_F(ReplyReception, HostileRepliesAreHeldInBoundedMemory) {
  // The limit these cases assume for bytes held in memory, 102400. The two long headers are built
  // to land on either side of it.
  const size_t kBound = 100 * 1024;
  const std::string filler = "X-Filler: " + std::string(1000, 'a') + "\r\n";
  const std::string stream(4 * 1024 * 1024, 'z');
  struct Case {
    const char* name;
    std::string start;    // sent first
    std::string endless;  // then sent again and again, up to 16 MiB in all
    bool abandoned;
    const char* cached;   // the cache file's start at the end; nullptr: no file
    // Keeps the loop below sending although the reply is already complete.
    bool afterEnd = false;  // the endless part comes after a whole reply
  };
  std::string longHeader = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
  while (longHeader.size() < kBound + 100) longHeader += filler;
  // Grows while one more filler line and the closing CR LF still stay below the bound, so the
  // header ends less than one filler line, 1012 bytes, short of it.
  std::string shortHeader = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
  while (shortHeader.size() + filler.size() + 2 < kBound) shortHeader += filler;
  const Case cases[] = {
      {"header lines without end", "HTTP/1.1 200 OK\r\n", filler, true, nullptr},
      {"one header line without end", "HTTP/1.1 200 OK\r\nX-Filler: ", std::string(1000, 'a'), true, nullptr},
      {"a header past the bound that does end", longHeader + "\r\nok", "", true, nullptr},
      {"a header just within the bound", shortHeader + "\r\nok", "", false, "ok"},
      {"a size line without end", std::string(kChunkedHeader) + "3\r\nabc\r\n5;ext=", std::string(1000, 'e'), true,
       "abc"},
      {"a chunk as large as a file", std::string(kChunkedHeader) + "7FFFFFFFFFFF\r\n", stream, false, "zzzz"},
      {"a body without a length", "HTTP/1.1 200 OK\r\n\r\n", stream, false, "zzzz"},
      {"a whole reply, then bytes without end", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", stream, false,
       "hello", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    DeleteOneFile(cacheFile);
    Feed({c.start});
    size_t sent = c.start.size();
    // A reply given up sets CommandComplete and stops the sending. Otherwise 16 MiB is the end,
    // about four pieces of the large stream.
    while (!c.endless.empty() && (c.afterEnd || !state.CommandComplete) && sent < 16 * 1024 * 1024) {
      Feed({c.endless});
      sent += c.endless.size();
      // One piece above the bound is allowed, because a piece arrives whole before it can be dealt
      // with.
      ASSERT_LE(ReceivedSize(state), kBound + c.endless.size());
    }
    EXPECT_LE(ReceivedSize(state), kBound + c.endless.size());
    EXPECT_EQ(c.abandoned, state.ReplyAbandoned);
    // Only a reply given up, or the one that fits, ends; the others wait for more.
    EXPECT_EQ(c.abandoned || c.endless.empty() || c.afterEnd, state.CommandComplete);
    if (c.abandoned) {
      EXPECT_EQ(0u, ReceivedSize(state));
    }
    // Replies still waiting for more have their file open, so it is closed before its contents are
    // read.
    CloseReplyFiles(state);
    if (c.cached == nullptr) {
      EXPECT_FALSE(FileExists(cacheFile));
    } else {
      // Only the beginning is compared, since the endless bodies fill the file with megabytes.
      EXPECT_EQ(c.cached, Cached().substr(0, std::string(c.cached).size()));
    }
  }
}

// No body piece follows that could end the reply, so the header alone must empty the old file and
// complete.
TEST_F(ReplyReception, LengthZeroCreatesAnEmptyFileAndCompletesAtOnce) {
  PutCacheFile("old bytes");
  Feed({"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"});
  EXPECT_TRUE(state.CommandComplete);
  EXPECT_EQ(Cached(), "");
  EXPECT_EQ(state.Body.FileNumber, kNoFile);
}

TEST_F(ReplyReception, RangesContinueOrReplaceTheCacheFile) {
  struct Case {
    const char* name;
    std::string old;  // kMissing for none
    std::string fields;
    std::vector<std::string> body;
    std::vector<double> bar;  // after the header, then after each body piece, a repaint's pace apart
    std::string expected;
  };
  const std::string a100(100, 'a'), b60(60, 'b'), b40(40, 'b');
  const std::vector<Case> cases = {
      {"206 continues where the file ends", a100,
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 100-199/200\r\nContent-Length: 100\r\n",
       {b60, b40}, {50, 80, 100}, a100 + b60 + b40},
      {"206 from 0 writes anew", "older and longer contents",
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-9/10\r\nContent-Length: 10\r\n",
       {"0123", "456789"}, {0, 40, 100}, "0123456789"},
      {"200 to a range request replaces", a100, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n",
       {"0123456789"}, {0, 100}, "0123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    DeleteOneFile(cacheFile);
    if (c.old != kMissing) PutCacheFile(c.old);
    Feed({c.fields + "\r\n"});
    EXPECT_EQ(bar.Value(), c.bar[0]);
    for (size_t i = 0; i < c.body.size(); ++i) {
      EXPECT_FALSE(state.CommandComplete);
      AdvanceVirtualClock(kFiguresShowEveryMs);
      Feed({c.body[i]});
      EXPECT_EQ(bar.Value(), c.bar[i + 1]);
    }
    EXPECT_TRUE(state.CommandComplete);
    EXPECT_EQ(state.Body.WriteOffset, state.ExpectedLength);
    EXPECT_EQ(Cached(), c.expected);
  }
}

// A part must start exactly where the file ends, or at 0. With 4 bytes on disk, a start at 6 would
// leave a gap and a start at 2 would overwrite bytes.
TEST_F(ReplyReception, RangeThatStartsElsewhereEndsAtTheHeaderWithNothingWritten) {
  struct Case {
    const char* name;
    std::string old;  // kMissing for none
    const char* range;
  };
  const Case cases[] = {
      {"beyond the file's end", "0123", "bytes 6-9/10"},
      {"inside the file", "0123", "bytes 2-9/10"},
      {"into a new file", kMissing, "bytes 4-7/8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    DeleteOneFile(cacheFile);
    if (c.old != kMissing) PutCacheFile(c.old);
    Feed({std::string("HTTP/1.1 206 Partial Content\r\nContent-Range: ") + c.range +
          "\r\nContent-Length: 4\r\n\r\nwxyz"});
    EXPECT_TRUE(state.CommandComplete);
    EXPECT_TRUE(state.ReplyAbandoned);
    EXPECT_EQ(state.Body.FileNumber, kNoFile);
    // Where there was no file before, none may have been created either.
    EXPECT_EQ(Cached(), c.old);
  }
}

TEST_F(ReplyReception, TheFileBarRepaintsFourTimesASecondAtMostAndAlwaysAtItsEnd) {
  Feed({"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"});
  const std::string piece(5, 'p');
  std::vector<double> seen;
  auto feedPiece = [&](int64_t afterMs) {
    AdvanceVirtualClock(afterMs);
    Feed({piece});
    seen.push_back(bar.Value());
  };
  feedPiece(0);                                   // the first change shows at once
  for (int i = 0; i < 8; ++i) feedPiece(10);      // then not within a quarter second
  feedPiece(kFiguresShowEveryMs - 81);
  feedPiece(1);                                   // a quarter second on: the bar catches up
  for (int i = 0; i < 9; ++i) feedPiece(0);       // and the last piece shows whatever the time
  EXPECT_EQ(seen, (std::vector<double>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 55, 55, 55, 55, 55, 55, 55, 55, 55, 100}));
  EXPECT_TRUE(state.CommandComplete);
}

// The positions lie above 4294967296, so an offset cut to 32 bits would land elsewhere in the
// file.
TEST_F(ReplyReception, OffsetsBeyondFourGigabytesAre64Bit) {
  {
    // The part the range continues: one byte at its end, the rest a hole.
    EnsureCacheFolder(state.RequestPath);
    FileOwner part(OpenFileHandle(cacheFile, kCreateTruncated, kShareReadWrite));
    // One byte at 4999999999 makes the file 5000000000 bytes long, exactly where the range starts.
    ASSERT_TRUE(WriteFileAt(part.get(), 4999999999, "p", 1));
  }
  Feed({"HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 5000000000-5000000009/5000000010\r\n"
        "Content-Length: 10\r\n\r\n"});
  // 5000000000 of 5000000010 is just under 100 percent and must be rounded down, so the bar is
  // full only when the last bytes are in.
  EXPECT_EQ(bar.Value(), 99);
  Feed({"0123456789"});
  EXPECT_TRUE(state.CommandComplete);
  EXPECT_EQ(state.Body.WriteOffset, 5000000010);
  EXPECT_EQ(bar.Value(), 100);
  FileOwner file(OpenFileHandle(cacheFile, kOpenForRead, kShareReadWrite));
  EXPECT_EQ(FileLengthOf(file.get()), 5000000010);
  char tail[10] = {};
  EXPECT_EQ(ReadFileAt(file.get(), 5000000000, tail, 10), 10);
  EXPECT_EQ(std::string(tail, 10), "0123456789");
  // Closed by hand, because the file is deleted before the owner goes out of scope.
  file.Close();
  DeleteOneFile(cacheFile);
}

// Time and length are judged together. If both match, the copy stays; if both differ, it is
// deleted; in either case the reply is dropped. If just one differs, or the server sends no date,
// the new body replaces the copy.
TEST_F(ReplyReception, LocalCopyIsKeptWhenCurrentDeletedWhenStale) {
  struct Case {
    const char* name;
    bool sameTime, sameLength, lastModified;
    bool dropped;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"current", true, true, true, true, "0123456789"},
      {"stale", false, false, true, true, kMissing},
      {"only the length differs", true, false, true, false, "new contents"},
      {"only the time differs", false, true, true, false, "new body!!"},
      {"no Last-Modified", true, true, false, false, "new body!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    PutCacheFile("0123456789");
    DateTime serverTime = ParseHttpDate(kLastModified);
    SetFileModifiedTime(cacheFile, c.sameTime ? serverTime : serverTime + 1);
    // "new body!!" has 10 characters like the cached digits, "new contents" has 12. The texts
    // differ even at equal length, so a kept copy cannot be mistaken for a rewritten one.
    std::string body = c.sameLength ? "new body!!" : "new contents";
    Feed({"HTTP/1.1 200 OK\r\n" + (c.lastModified ? "Last-Modified: " + kLastModified + "\r\n" : std::string()) +
              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n",
          body});
    EXPECT_TRUE(state.CommandComplete);
    EXPECT_EQ(state.ReplyDropped, c.dropped);
    EXPECT_EQ(Cached(), c.expected);
    if (c.dropped) EXPECT_EQ(ReceivedText(state), body);  // the body is never read
  }
}

// When the field does not count as chunked, the 13 framing and data bytes are the body and land in
// the file as they came.
TEST_F(ReplyReception, TransferEncodingDecidesChunkedOnlyInItsForms) {
  const std::string framed = "3\r\nabc\r\n0\r\n\r\n";
  struct Case {
    std::string fields;
    std::string expected;
    bool complete;
  };
  const std::vector<Case> cases = {
      {"Transfer-Encoding: gzip, chunked\r\n", "abc", true},
      {"Transfer-Encoding: chunked,gzip\r\nContent-Length: " + std::to_string(framed.size()) + "\r\n", framed, true},
      {"Transfer-Encoding: chunked,gzip\r\n", framed, false},  // up to the server's close
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    Restart();
    Feed({"HTTP/1.1 200 OK\r\n" + c.fields + "\r\n", framed});
    EXPECT_EQ(state.CommandComplete, c.complete);
    CloseReplyFiles(state);
    EXPECT_EQ(Cached(), c.expected);
  }
}

TEST_F(ReplyReception, RedirectBodiesAreCountedNotWritten) {
  // The count must start again at 0; going on from 5000 would already be past the 120 bytes
  // expected.
  state.Body.WriteOffset = 5000;  // what an earlier reply had counted
  Feed({"HTTP/1.1 301 Moved\r\nLocation: /e/other.bin\r\nContent-Length: 120\r\n\r\n", std::string(60, 'r')});
  EXPECT_TRUE(state.Body.DiscardBody);
  EXPECT_EQ(bar.Value(), 50);  // the bar moves for a redirect too
  // 60 and 59 make 119 of 120, so the reply must wait for one more byte.
  Feed({std::string(59, 'r')});
  EXPECT_FALSE(state.CommandComplete);
  Feed({"r"});
  EXPECT_TRUE(state.CommandComplete);
  EXPECT_FALSE(FileExists(cacheFile));
  EXPECT_FALSE(FolderExists(CacheRoot()));

  Restart();
  // The chunks are still parsed, as the size line of 0 is what ends the reply, but their data goes
  // nowhere.
  Feed({"HTTP/1.1 302 Found\r\nLocation: /x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nmoved\r\n0\r\n\r\n"});
  EXPECT_TRUE(state.CommandComplete);
  EXPECT_FALSE(FileExists(cacheFile));
}

TEST_F(ReplyReception, FirstContentLengthMatchWins) {
  Feed({"HTTP/1.1 200 OK\r\nX-Content-Length: 9\r\nContent-Length: 5\r\n\r\n12345"});
  // The search for Content-Length hits the X- field first, so 5 bytes are not enough and 4 more
  // are awaited.
  EXPECT_EQ(state.ExpectedLength, 9);
  EXPECT_FALSE(state.CommandComplete);
  Feed({"6789"});
  EXPECT_TRUE(state.CommandComplete);
  EXPECT_EQ(Cached(), "123456789");
}

TEST_F(ReplyReception, BodyWithoutLengthRunsToTheServersClose) {
  Feed({"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabc", "def"});
  EXPECT_FALSE(state.CommandComplete);
  // With no length to mark the end, the file stays open under this number so that the close of the
  // connection can close it.
  EXPECT_NE(state.CloseFileNumber, kNoFile);
  EXPECT_EQ(state.CloseFileNumber, state.Body.FileNumber);
  EXPECT_EQ(state.Body.WriteOffset, 6);
  CloseReplyFiles(state);  // as the Close event does
  EXPECT_EQ(state.CloseFileNumber, kNoFile);
  EXPECT_EQ(Cached(), "abcdef");
}

TEST_F(ReplyReception, CancelEndsTheReplyAtTheNextPiece) {
  for (const std::string fields : {"Content-Length: 100\r\n", "Connection: close\r\n"}) {
    SCOPED_TRACE(fields);
    Restart();
    // Restart does not touch the flag, which the first round left set.
    canceled = false;
    Feed({"HTTP/1.1 200 OK\r\n" + fields + "\r\n" + std::string(30, 'c')});
    EXPECT_FALSE(state.CommandComplete);
    canceled = true;
    // The flag takes effect only when data arrives, and that piece is still written: 30 and 10
    // bytes make 40.
    Feed({std::string(10, 'c')});
    EXPECT_TRUE(state.CommandComplete);
    EXPECT_EQ(state.Body.FileNumber, kNoFile);
    EXPECT_EQ(state.CloseFileNumber, kNoFile);
    EXPECT_EQ(Cached(), std::string(40, 'c'));
  }
}

// The last character of "1O" is a letter, so a 200 also becomes an error here, just like a
// redirect with an unreadable length. In each case the old contents must survive.
TEST_F(ReplyReception, ErrorRepliesEndAtTheHeaderAndLeaveTheFileAlone) {
  const std::vector<std::string> replies = {
      "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope",
      "HTTP/1.1 503 Busy\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nbusy\r\n0\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 1O\r\n\r\n0123456789",
      "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes */10\r\n\r\n0123456789",
      "HTTP/1.1 2x0 OK\r\nContent-Length: 10\r\n\r\n0123456789",
      "HTTP/1.1 301 Moved\r\nContent-Length: many\r\n\r\n0123456789",
  };
  for (const std::string& reply : replies) {
    SCOPED_TRACE(reply);
    Restart();
    PutCacheFile("keep");
    Feed({reply});
    EXPECT_TRUE(state.CommandComplete);
    EXPECT_TRUE(IsErrorReply(state.ReplyHeader));
    // The header is stored even for an error, so the caller can still read the status from it.
    EXPECT_EQ(state.ReplyHeader, reply.substr(0, reply.find("\r\n\r\n") + 2));
    EXPECT_EQ(state.Body.FileNumber, kNoFile);
    EXPECT_EQ(Cached(), "keep");
  }
}

TEST_F(ReplyReception, PathLeavingTheCacheIsNeverWritten) {
  for (const std::string path : {"/../escape.bin", "/d/../../escape.bin", "C:\\escape.bin", "/C:/escape.bin"}) {
    SCOPED_TRACE(path);
    Restart();
    // Set after Restart, which leaves the path alone. The second path goes down one folder and up
    // two, so its net effect is to leave the cache.
    state.RequestPath = path;
    Feed({"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc"});
    EXPECT_TRUE(state.CommandComplete);
    EXPECT_EQ(state.ReplyHeader, "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n");
    EXPECT_EQ(state.Body.FileNumber, kNoFile);
    EXPECT_FALSE(FileExists(installFolder + "escape.bin"));
    EXPECT_FALSE(FileExists("C:\\escape.bin"));
    // The path is refused before any folder is created, so not even the cache root exists.
    EXPECT_FALSE(FolderExists(CacheRoot()));
  }
}

TEST_F(ReplyReception, DataAfterCompletionOnlyWaitsInTheBuffer) {
  Feed({"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc"});
  ASSERT_TRUE(state.CommandComplete);
  // Any value but 0 would do: arriving data must reset the count even when the reply is complete.
  state.TimeOutTicks = 7;
  Feed({"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nxyz"});
  EXPECT_EQ(state.TimeOutTicks, 0);
  // A second reply is not parsed until the state is prepared for a new request.
  EXPECT_EQ(ReceivedText(state), "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nxyz");
  EXPECT_EQ(Cached(), "abc");
}

}  // namespace
