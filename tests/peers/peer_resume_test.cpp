// peer_resume_test.cpp: DownloadFile's resume against a hostile server on a thread of the test (127.0.0.1), natively and under Wine.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_download_fixture.h"
#include "support/test_listener.h"

using std::string;

namespace {

const char* const kFirstTime = "Wed, 21 Oct 2015 07:28:00 GMT";
const char* const kLaterTime = "Thu, 22 Oct 2015 09:15:00 GMT";
const int64_t kFileSize = 8 * 1024 * 1024;
const char* const kPath = "/files/tortured.bin";

string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// Every byte changed: written anywhere, it cannot pass for the file's own.
string Inverted(const string& bytes) {
  string inverted = bytes;
  for (char& c : inverted) c = static_cast<char>(~c);
  return inverted;
}

// The N of the request's "Range: bytes=N-"; -1 without one.
int64_t RangeFrom(const string& request) {
  const string field = "\r\nRange: bytes=";
  size_t at = request.find(field);
  if (at == string::npos) return -1;
  int64_t from = 0;
  for (size_t i = at + field.size(); i < request.size() && request[i] >= '0' && request[i] <= '9'; ++i) {
    from = from * 10 + (request[i] - '0');
  }
  return from;
}

// What the server sends on one connection before it closes it.
struct Answer {
  int status;               // 200, 206 or 416
  int64_t claimedFirst;     // 206: the Content-Range's first byte
  int64_t sentUpTo;         // the body's bytes of [claimedFirst, sentUpTo) go out
  const string* content;    // the file (the body's bytes come from here)
  const char* lastModified;
};

string ReplyBytes(const Answer& a) {
  const int64_t total = static_cast<int64_t>(a.content->size());
  string reply;
  if (a.status == 416) {
    return "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(total) +
           "\r\nContent-Length: 0\r\n\r\n";
  }
  const int64_t first = a.status == 206 ? a.claimedFirst : 0;
  if (a.status == 206) {
    reply = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(first) + "-" +
            std::to_string(total - 1) + "/" + std::to_string(total) + "\r\n";
  } else {
    reply = "HTTP/1.1 200 OK\r\n";
  }
  reply += "Content-Length: " + std::to_string(total - first) + "\r\nLast-Modified: " + a.lastModified +
           "\r\nConnection: close\r\n\r\n";
  reply.append(*a.content, static_cast<size_t>(first), static_cast<size_t>(a.sentUpTo - first));
  return reply;
}

// An honest server's answer: the rest from where the client asked (416 when
// it has it all), or the whole file.
Answer Honest(const string& content, const char* lastModified, int64_t from) {
  const int64_t total = static_cast<int64_t>(content.size());
  if (from >= total) return Answer{416, 0, 0, &content, lastModified};
  if (from > 0) return Answer{206, from, total, &content, lastModified};
  return Answer{200, 0, total, &content, lastModified};
}

// Listens on 127.0.0.1 from a thread of its own; each connection gets one
// answer, chosen from the request's Range and the connection's number, and is
// then closed. Bounded: at most 1000 connections and two minutes.
class HostileServer {
 public:
  using Choose = std::function<Answer(int64_t rangeFrom, int connection)>;

  explicit HostileServer(Choose choose) : choose_(std::move(choose)), thread_([this] { Serve(); }) {}
  ~HostileServer() {
    stop_ = true;
    thread_.join();
  }
  string Url(const string& path) const { return "http://127.0.0.1:" + std::to_string(listener_.Port()) + path; }
  // Each request's range start so far (-1: the request had none).
  std::vector<int64_t> Ranges() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ranges_;
  }

 private:
  void Serve() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int connection = 0; connection < 1000 && !stop_ && std::chrono::steady_clock::now() < end;) {
      if (!listener_.Accept(50)) continue;
      // The whole request is read before the reply, so that the close is a
      // clean end of data and not a reset that could lose what was sent.
      string request;
      const auto requestEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (request.find("\r\n\r\n") == string::npos && std::chrono::steady_clock::now() < requestEnd) {
        request += listener_.Receive(100);
      }
      const int64_t from = RangeFrom(request);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ranges_.push_back(from);
      }
      listener_.Send(ReplyBytes(choose_(from, connection)), 20000);
      listener_.CloseClient();
      ++connection;
    }
  }

  TestListener listener_;  // before thread_: the thread uses it from its start
  Choose choose_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<int64_t> ranges_;
  std::thread thread_;
};

class PeerResumeTest : public PeerDownloadFixture {
 protected:
  // One DownloadFile call of kPath against the server; whether it delivered.
  bool Attempt(HostileServer& server) {
    SetupSettings.InstallSucceeded = true;
    w_->Transfer.TargetFile = kPath;
    EXPECT_EQ(Cached(), w_->DownloadFile(server.Url(kPath)));
    return SetupSettings.InstallSucceeded;
  }
  // A part of `length` bytes left by a server that cut its whole reply there.
  void CutFirstAt(const string& content, int64_t length) {
    DeleteOneFile(Cached());
    HostileServer server([&](int64_t, int) { return Answer{200, 0, length, &content, kFirstTime}; });
    EXPECT_FALSE(Attempt(server));
    ASSERT_TRUE(Contents() == content.substr(0, static_cast<size_t>(length))) << "the part after one cut";
  }
  string Cached() const { return Cache(kPath); }
  string Contents() const { return PeerDownloadFixture::Contents(Cached()); }
};

TEST_F(PeerResumeTest, HundredCutsAtRandomOffsetsEndInTheWholeFile) {
  const string content = RandomBytes(kFileSize, 20151021);
  std::set<int64_t> offsets;
  std::mt19937 random(4711);
  while (offsets.size() < 100) offsets.insert(1 + static_cast<int64_t>(random() % (kFileSize - 1)));
  const std::vector<int64_t> cuts(offsets.begin(), offsets.end());

  HostileServer server([&](int64_t from, int connection) {
    Answer a = Honest(content, kFirstTime, from);
    if (connection < static_cast<int>(cuts.size()) && cuts[connection] > from) a.sentUpTo = cuts[connection];
    return a;
  });
  int64_t had = 0;
  bool delivered = false;
  int attempts = 0;
  while (!delivered && attempts < 101) {
    SCOPED_TRACE(testing::Message() << "attempt " << attempts);
    delivered = Attempt(server);
    ++attempts;
    const string part = Contents();
    ASSERT_NE(kMissing, part);
    ASSERT_GE(static_cast<int64_t>(part.size()), had);
    ASSERT_TRUE(part == content.substr(0, part.size())) << "the part is no prefix of the file";
    ASSERT_TRUE(StampedWith(Cached(), kFirstTime));
    if (!delivered) {
      ASSERT_LT(attempts, 101);
      ASSERT_EQ(cuts[attempts - 1], static_cast<int64_t>(part.size()));
    }
    had = static_cast<int64_t>(part.size());
  }
  EXPECT_TRUE(delivered);
  EXPECT_EQ(101, attempts);
  EXPECT_TRUE(Contents() == content) << "not byte-identical";
  // Each attempt asked for the rest of what the one before had left.
  std::vector<int64_t> expected{-1};
  expected.insert(expected.end(), cuts.begin(), cuts.end());
  EXPECT_EQ(expected, server.Ranges());
}

TEST_F(PeerResumeTest, WholeBodyToAResumeReplacesThePart) {
  const string content = RandomBytes(kFileSize, 7);
  struct Case {
    const char* name;
    string part;  // stamped with the served time, so that a range is asked for it
    int status;   // the whole body comes as a 200, or a 206 from 0
  };
  const Case cases[] = {
      {"a true prefix, 200", content.substr(0, 3000000), 200},
      {"a wrong part, 200", Inverted(content.substr(0, 3000000)), 200},
      {"a wrong part longer than the file, 200", Inverted(content) + "tail", 200},
      {"a wrong part, 206 from 0", Inverted(content.substr(0, 3000000)), 206},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlantFile(Cached(), c.part);
    SetFileModifiedTime(Cached(), ParseHttpDate(kFirstTime));
    HostileServer server([&](int64_t, int) { return Answer{c.status, 0, kFileSize, &content, kFirstTime}; });
    EXPECT_TRUE(Attempt(server));
    EXPECT_TRUE(Contents() == content) << "not byte-identical";
    EXPECT_EQ(std::vector<int64_t>{static_cast<int64_t>(c.part.size())}, server.Ranges());
  }
}

TEST_F(PeerResumeTest, RangeThatStartsElsewhereIsNotWrittenAndAnHonestResumeCompletes) {
  const string content = RandomBytes(kFileSize, 11);
  const string liar = Inverted(content);
  const int64_t part = 3000000;
  const int64_t starts[] = {part + 1, part + 500000, part - 1, part / 2, 1};
  for (int64_t start : starts) {
    SCOPED_TRACE(testing::Message() << "the 206 starts at " << start);
    ASSERT_NO_FATAL_FAILURE(CutFirstAt(content, part));
    {
      HostileServer server([&](int64_t, int) { return Answer{206, start, kFileSize, &liar, kFirstTime}; });
      EXPECT_FALSE(Attempt(server));
      EXPECT_TRUE(Contents() == content.substr(0, part)) << "the misplaced body was written";
      EXPECT_EQ(std::vector<int64_t>{part}, server.Ranges());
    }
    HostileServer honest([&](int64_t from, int) { return Honest(content, kFirstTime, from); });
    EXPECT_TRUE(Attempt(honest));
    EXPECT_TRUE(Contents() == content) << "not byte-identical";
    EXPECT_EQ(std::vector<int64_t>{part}, honest.Ranges());
  }
}

TEST_F(PeerResumeTest, ChangedFileDropsThePartAndFetchesTheNewOneWhole) {
  const string content = RandomBytes(kFileSize, 13);
  const int64_t part = 5000000;
  // The last is shorter than the part: the server refuses the range (416).
  const size_t newSizes[] = {kFileSize, kFileSize + 12345, 6000000, 4000000};
  for (size_t newSize : newSizes) {
    SCOPED_TRACE(testing::Message() << "the new file has " << newSize << " bytes");
    ASSERT_NO_FATAL_FAILURE(CutFirstAt(content, part));
    const string changed = RandomBytes(newSize, 17);
    HostileServer server([&](int64_t from, int) { return Honest(changed, kLaterTime, from); });
    EXPECT_TRUE(Attempt(server));
    EXPECT_TRUE(Contents() == changed) << "not byte-identical to the new file";
    EXPECT_TRUE(StampedWith(Cached(), kLaterTime));
    EXPECT_EQ((std::vector<int64_t>{part, -1}), server.Ranges());
  }
}

}  // namespace
