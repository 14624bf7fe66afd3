// socket_read_rest_test.cpp: which streams rest between reads, for how long, and what ends a rest.
#include "platform/socket_read_rest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const size_t kMiB = 1024 * 1024;

// Reads of `bytes` every `everyMs` from 0 on; the rest after the last of `count`.
int64_t RestAfter(size_t bytes, int64_t everyMs, int count, size_t buffer, int64_t awaited = -1) {
  ReadRest rest;
  for (int i = 0; i < count; ++i) NoteRead(rest, i * everyMs, bytes, buffer);
  return RestBeforeRead(rest, awaited);
}

}  // namespace

TEST(ReadRest, SlowSteadyStreamsRestFastOnesAreReadAtEveryNotification) {
  struct Case {
    const char* name;
    size_t bytes;
    int64_t everyMs;
    int count;
    size_t buffer;
    int64_t rest;
  };
  const std::vector<Case> cases = {
      {"1.4 MB/s in packets: the longest rest", 1448, 1, 40, 8 * kMiB, kLongestReadRestMs},
      {"only measured after a few reads", 1448, 1, kReadsBeforeRest, 8 * kMiB, 0},
      {"a quarter of a small buffer bounds the rest", 1448, 1, 40, 416 * 1024, 73},
      {"too fast for that buffer's shortest rest", 60 * 1024, 1, 40, 416 * 1024, 0},
      {"a read of a quarter of the buffer never rests", 2 * kMiB, 100, 40, 8 * kMiB, 0},
      {"nginx's 64 KiB bursts at 1 MiB/s", 64 * 1024, 62, 40, 8 * kMiB, kLongestReadRestMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RestAfter(c.bytes, c.everyMs, c.count, c.buffer), c.rest);
  }
}

TEST(ReadRest, NoRestOutlastsTheReplyAndALargeReadOrARequestEndsIt) {
  // At about 1.4 MB/s, 70 KB still to come take some 50 ms, 30 KB too few to wait for.
  EXPECT_EQ(RestAfter(1448, 1, 40, 8 * kMiB, 70000), 48);
  EXPECT_EQ(RestAfter(1448, 1, 40, 8 * kMiB, 30000), 0);
  EXPECT_EQ(RestAfter(1448, 1, 40, 8 * kMiB, 0), 0);

  ReadRest rest;
  for (int i = 0; i < 40; ++i) NoteRead(rest, i, 1448, 8 * kMiB);
  ASSERT_EQ(RestBeforeRead(rest, -1), kLongestReadRestMs);
  NoteRead(rest, 300, 2 * kMiB, 8 * kMiB);  // the stream sped up during the rest
  EXPECT_EQ(RestBeforeRead(rest, -1), 0);

  for (int i = 0; i < 40; ++i) NoteRead(rest, 400 + i, 1448, 8 * kMiB);
  ASSERT_EQ(RestBeforeRead(rest, -1), kLongestReadRestMs);
  EndReadRest(rest);
  EXPECT_EQ(RestBeforeRead(rest, -1), 0);
}
