// peer_hostile_test.cpp: DownloadFile against a server that never ends what it sends, over a real socket, natively and under Wine: the call returns, and memory stays bounded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/peer_download_fixture.h"
#include "platform/file_system.h"
#include "support/streaming_server.h"
#include "support/test_world.h"

using std::string;

namespace {

const size_t kMiB = 1024 * 1024;
// What the process may grow by while a case runs: a few reads of the socket
// and the file's pieces. Each endless case offers far more than this.
const long long kMostGrowth = 96 * kMiB;

// The first bytes of a file, without reading all of what may be a large one.
string FileStart(const string& path, size_t count) {
  FileOwner file(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  if (!file.IsOpen()) return kMissing;
  string bytes(count, '\0');
  int32_t got = ReadFileAt(file.get(), 0, &bytes[0], static_cast<int32_t>(count));
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

struct HostileCase {
  const char* name;
  string start;
  string endless;
  size_t most;           // bytes the server sends at most before it closes
  bool delivered;
  const char* kept;      // the start of the cache file afterwards; nullptr: no file
};

class PeerHostileServer : public PeerDownloadFixture {};

TEST_F(PeerHostileServer, EndlessRepliesEndTheCallAndHoldMemoryInBounds) {
  const string filler = "X-Filler: " + string(1000, 'a') + "\r\n";
  const string flood(256 * 1024, 'z');
  const string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const HostileCase cases[] = {
      {"header lines without end", "HTTP/1.1 200 OK\r\n", filler, 512 * kMiB, false, nullptr},
      {"a whole reply, then bytes without end", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", flood,
       512 * kMiB, true, "hello"},
      {"a size line without end", chunked + "3\r\nabc\r\n1;", string(64 * 1024, 'e'), 512 * kMiB, false, "abc"},
      {"a chunk as large as a file, cut", chunked + "7FFFFFFF\r\n", flood, 160 * kMiB, false, "zzzz"},
      {"a body without a length, to the close", "HTTP/1.1 200 OK\r\n\r\n", flood, 160 * kMiB, true, "zzzz"},
  };
  const long long before = PeakProcessMemory();
  const string path = "/hostile/file.bin";
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    StreamingServer server(c.start, c.endless, c.most);
    DeleteOneFile(Cache(path));
    SetupSettings.InstallSucceeded = true;
    w_->Transfer.TargetFile = path;
    // A time-out or a question would be answered and fail the test at its end.
    EXPECT_EQ(Cache(path), w_->DownloadFile(server.Url(path)));
    EXPECT_EQ(c.delivered, SetupSettings.InstallSucceeded);
    EXPECT_LE(PeakProcessMemory() - before, kMostGrowth) << "peak grew from " << before;
    EXPECT_EQ(c.kept == nullptr ? kMissing : c.kept, FileStart(Cache(path), c.kept == nullptr ? 16 : strlen(c.kept)));
    DeleteOneFile(Cache(path));
  }
}

}  // namespace
