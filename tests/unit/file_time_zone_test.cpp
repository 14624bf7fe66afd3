// file_time_zone_test.cpp: the local-time twins follow the world's time-zone bias.
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/posix/posix_world.h"
#include "support/test_world.h"
#include "files/file_modified_time.h"

namespace {

// Checks that the local-time setter and getter apply the world's time-zone bias while the plain
// getter reports UTC. Each case sets a bias, writes a local time to one file and reads it back
// both ways.
DateTime Moment(int year, int month, int day, int hour, int minute, int second) {
  return DateFromParts(year, month, day, nullptr) + TimeFromParts(hour, minute, second);
}

class FileTimeZone : public testing::Test {
 protected:
  void SetUp() override {
    // The file has to exist before a time can be set on it.
    path = FreshTestFolder() + "zoned.bin";
    FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
    ASSERT_TRUE(file.IsOpen());
  }
  // The bias belongs to the world, not to the fixture, so it would carry over into later tests.
  void TearDown() override { SetWorldTimeZoneBias(0); }
  std::string path;
};

TEST_F(FileTimeZone, LocalTimeIsUtcMinusTheBias) {
  struct Case {
    int bias;  // minutes, UTC = local + bias
    DateTime local, utc;
  } cases[] = {
      {-60, Moment(1994, 11, 6, 12, 0, 0), Moment(1994, 11, 6, 11, 0, 0)},
      {300, Moment(1994, 11, 6, 22, 30, 0), Moment(1994, 11, 7, 3, 30, 0)},
      {-330, Moment(2000, 1, 1, 2, 0, 0), Moment(1999, 12, 31, 20, 30, 0)},
      {0, Moment(1994, 11, 6, 12, 0, 0), Moment(1994, 11, 6, 12, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bias);
    SetWorldTimeZoneBias(c.bias);
    SetFileModifiedTimeLocal(path, c.local);
    // With a bias of 300, 22:30 local on 6 November reads as 03:30 UTC on the 7th.
    EXPECT_EQ(DateTimeSeconds(GetFileModifiedTime(path)), DateTimeSeconds(c.utc));
    EXPECT_EQ(DateTimeSeconds(GetFileModifiedTimeLocal(path)), DateTimeSeconds(c.local));
  }
}

}  // namespace
