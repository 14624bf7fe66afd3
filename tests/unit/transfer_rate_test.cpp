// transfer_rate_test.cpp: the moving average of a transfer's speed and its time left, on a clock the test moves.
#include "transfer/transfer_rate.h"

#include <gtest/gtest.h>

namespace {

const int64_t KB = 1024;

// Bytes arriving at a steady rate every 10 ms from `from` ms for `span` ms.
int64_t Steady(TransferRate& rate, int64_t from, int64_t span, int64_t bytes, int64_t perSecond) {
  for (int64_t t = from + 10; t <= from + span; t += 10) {
    bytes += perSecond / 100;
    NoteRate(rate, t, bytes);
  }
  return bytes;
}

TEST(TransferRate, ASteadyLinkReadsAtItsSpeedAndTheTimeLeftComesOnceItMeansSomething) {
  TransferRate rate;
  StartRate(rate, 1000, 0);
  EXPECT_EQ(-1, BytesPerSecond(rate, 1000, 0));
  EXPECT_EQ(-1, BytesPerSecond(rate, 1200, 200 * KB)) << "no speed before a quarter second";
  int64_t bytes = Steady(rate, 1000, 1000, 0, 1000 * KB);
  EXPECT_EQ(1000 * KB, BytesPerSecond(rate, 2000, bytes));
  EXPECT_EQ(0, SecondsLeft(rate, 2000, bytes, 10000 * KB)) << "under 2 s seen";
  bytes = Steady(rate, 2000, 1000, bytes, 1000 * KB);
  EXPECT_EQ(8, SecondsLeft(rate, 3000, bytes, 10000 * KB));
  EXPECT_EQ(1, SecondsLeft(rate, 3000, bytes, bytes + 1)) << "rounded up, never 0 while bytes are due";
  EXPECT_EQ(0, SecondsLeft(rate, 3000, bytes, 0)) << "no length known";
  EXPECT_EQ(0, SecondsLeft(rate, 3000, bytes, bytes)) << "done";
}

TEST(TransferRate, TheAverageFollowsAChangeOfPaceWithinItsWindow) {
  TransferRate rate;
  StartRate(rate, 0, 0);
  int64_t bytes = Steady(rate, 0, 10000, 0, 4000 * KB);
  EXPECT_EQ(4000 * KB, BytesPerSecond(rate, 10000, bytes));
  bytes = Steady(rate, 10000, 2000, bytes, 1000 * KB);
  int64_t mixed = BytesPerSecond(rate, 12000, bytes);
  EXPECT_GT(mixed, 1000 * KB);
  EXPECT_LT(mixed, 4000 * KB);
  bytes = Steady(rate, 12000, 5000, bytes, 1000 * KB);
  EXPECT_EQ(1000 * KB, BytesPerSecond(rate, 17000, bytes)) << "the fast seconds have left the window";
}

TEST(TransferRate, SilenceSlowsTheSpeedAndAResumedPartDoesNotCount) {
  TransferRate rate;
  const int64_t resumed = 50 * 1024 * KB;
  StartRate(rate, 0, resumed);
  int64_t bytes = Steady(rate, 0, 3000, resumed, 200 * KB);
  EXPECT_EQ(200 * KB, BytesPerSecond(rate, 3000, bytes)) << "only what came now";
  NoteRate(rate, 7000, bytes);  // a tick of the wait: nothing came for 4 s
  EXPECT_LT(BytesPerSecond(rate, 7000, bytes), 50 * KB);
  NoteRate(rate, 20000, bytes);
  EXPECT_EQ(0, BytesPerSecond(rate, 20000, bytes));
  EXPECT_EQ(0, SecondsLeft(rate, 20000, bytes, bytes + KB)) << "nothing coming: no time left to tell";
}

}  // namespace
