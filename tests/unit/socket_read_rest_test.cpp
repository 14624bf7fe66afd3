// socket_read_rest_test.cpp: which streams rest between reads, for how long, and what ends a rest.
#include "platform/socket_read_rest.h"

#include <gtest/gtest.h>

#include <cmath>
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
      {"1.4 MB/s in packets: the longest rest", 1448, 1, 400, 8 * kMiB, kLongestReadRestMs},
      {"only once two windows agree", 1448, 1, 150, 8 * kMiB, 0},
      {"a sixteenth of a smaller buffer bounds the rest", 1448, 1, 400, 2 * kMiB, 90},
      {"too fast for a small buffer's shortest rest", 1448, 1, 400, 416 * 1024, 0},
      {"32 MB/s, as a 40 ms link brings it: no rest", 64 * 1024, 2, 400, 8 * kMiB, 0},
      {"a read of twice a rest's share never rests", kMiB, 100, 40, 8 * kMiB, 0},
      {"nginx's 64 KiB bursts at 1 MiB/s", 64 * 1024, 62, 40, 8 * kMiB, kLongestReadRestMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RestAfter(c.bytes, c.everyMs, c.count, c.buffer), c.rest);
  }
}

TEST(ReadRest, AStreamThatStillSpeedsUpIsNotRested) {
  // TCP's slow start on a 40 ms link: twice as fast every round trip.
  ReadRest rest;
  for (int ms = 0; ms < 400; ++ms) {
    NoteRead(rest, ms, static_cast<size_t>(100.0 * std::pow(2.0, ms / 40.0)), 8 * kMiB);
    ASSERT_EQ(RestBeforeRead(rest, -1), 0) << "at " << ms << " ms";
  }
}

TEST(ReadRest, NoRestOutlastsTheReplyAndALargeReadOrARequestEndsIt) {
  // At about 1.4 MB/s, 70 KB still to come take some 50 ms, 30 KB too few to wait for.
  EXPECT_EQ(RestAfter(1448, 1, 400, 8 * kMiB, 70000), 48);
  EXPECT_EQ(RestAfter(1448, 1, 400, 8 * kMiB, 30000), 0);
  EXPECT_EQ(RestAfter(1448, 1, 400, 8 * kMiB, 0), 0);

  ReadRest rest;
  for (int i = 0; i < 400; ++i) NoteRead(rest, i, 1448, 8 * kMiB);
  ASSERT_EQ(RestBeforeRead(rest, -1), kLongestReadRestMs);
  NoteRead(rest, 650, 2 * kMiB, 8 * kMiB);  // the stream sped up during the rest
  EXPECT_EQ(RestBeforeRead(rest, -1), 0);

  for (int i = 0; i < 400; ++i) NoteRead(rest, 700 + i, 1448, 8 * kMiB);
  ASSERT_EQ(RestBeforeRead(rest, -1), kLongestReadRestMs);
  EndReadRest(rest);
  EXPECT_EQ(RestBeforeRead(rest, -1), 0);
}
