// file_times_contract_test.cpp: last-write times set and read back in UTC and local time, on both platforms.
#include <gtest/gtest.h>

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/file_times.h"
#include "support/test_world.h"
#include "files/file_modified_time.h"

namespace {

// Dates files through the path-based and handle-based calls and reads the dates back, comparing
// whole seconds because a DateTime counts days in floating point. The fixture makes a new folder
// and a closed four-byte file before a test body runs; closing matters, since the time calls fail
// while another handle has the file open. A read that fails gives 0. The setters used by path are
// called without a result to check, so the tests for refused writes first store a known date and
// then look for it unchanged.
DateTime Moment(int year, int month, int day, int hour, int minute, int second) {
  return DateFromParts(year, month, day, nullptr) + TimeFromParts(hour, minute, second);
}

// The FileOwner closes the file on return, so the caller gets a path that can be dated at once.
// The checks do not stop the test: the path comes back even when creating the file failed.
std::string MakeFile(const std::string& folder, const std::string& name) {
  std::string path = folder + name;
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  EXPECT_TRUE(file.IsOpen()) << path;
  EXPECT_TRUE(WriteFileAt(file.get(), 0, "data", 4));
  return path;
}

class FileTimes : public testing::Test {
 protected:
  void SetUp() override {
    folder = FreshTestFolder();
    path = MakeFile(folder, "stamped.bin");
  }
  std::string folder;
  std::string path;
};

TEST_F(FileTimes, SetsAndReadsBackUtcToTheSecond) {
  // The list crosses the places where time counts change form: the Unix epoch and the second
  // before it, 03:14:08 on 19 January 2038, one second past a signed 32-bit count, a leap day, and
  // 1980 and 2107, the first and last years of DOS dates.
  const DateTime moments[] = {
      Moment(1994, 11, 6, 8, 49, 37),  Moment(1970, 1, 1, 0, 0, 0),   Moment(1980, 1, 1, 0, 0, 1),
      Moment(2000, 2, 29, 23, 59, 59), Moment(2038, 1, 19, 3, 14, 8), Moment(1969, 12, 31, 23, 59, 59),
      Moment(2107, 12, 31, 23, 59, 59), Moment(1905, 11, 6, 8, 49, 37),
  };
  for (DateTime moment : moments) {
    SCOPED_TRACE(moment);
    SetFileModifiedTime(path, moment);
    EXPECT_EQ(DateTimeSeconds(GetFileModifiedTime(path)), DateTimeSeconds(moment));
  }
}

TEST_F(FileTimes, AFractionOfASecondIsRounded) {
  // 0.7 / 86400 is seven tenths of a second in days, so the time asked for is 37.7 seconds past
  // the minute. Cutting the fraction off would read back as 37, not 38.
  SetFileModifiedTime(path, Moment(1994, 11, 6, 8, 49, 37) + 0.7 / 86400);
  EXPECT_EQ(DateTimeSeconds(GetFileModifiedTime(path)), DateTimeSeconds(Moment(1994, 11, 6, 8, 49, 38)));
}

TEST_F(FileTimes, MissingFilesAndFoldersGiveNoTime) {
  std::string missing = folder + "missing.bin";
  EXPECT_EQ(GetFileModifiedTime(missing), 0);
  EXPECT_EQ(GetFileModifiedTimeLocal(missing), 0);
  // Both setters must leave a missing path missing; one that opened the file with a creating mode
  // would fail the FileExists check below.
  SetFileModifiedTime(missing, Moment(1994, 11, 6, 8, 49, 37));
  SetFileModifiedTimeLocal(missing, Moment(1994, 11, 6, 8, 49, 37));
  EXPECT_FALSE(FileExists(missing));
  EXPECT_EQ(GetFileModifiedTime(folder), 0);
  EXPECT_EQ(GetFileModifiedTime(""), 0);
}

TEST_F(FileTimes, FailWhileTheFileIsOpenElsewhere) {
  const DateTime before = Moment(2001, 5, 5, 5, 5, 5);
  SetFileModifiedTime(path, before);
  // Even a handle that shares reading and writing blocks the time calls, so the outcome does not
  // depend on the share mode.
  for (FileShareMode share : {kShareNone, kShareReadWrite}) {
    SCOPED_TRACE(share);
    {
      // The inner block closes this handle before the date is compared. Were it still open, the
      // last read would give 0 instead of the earlier date.
      FileOwner other(OpenFileHandle(path, kOpenForRead, share));
      ASSERT_TRUE(other.IsOpen());
      EXPECT_EQ(GetFileModifiedTime(path), 0);
      SetFileModifiedTime(path, Moment(1994, 11, 6, 8, 49, 37));
      SetFileModifiedTimeLocal(path, Moment(1994, 11, 6, 8, 49, 37));
    }
    EXPECT_EQ(DateTimeSeconds(GetFileModifiedTime(path)), DateTimeSeconds(before));
  }
}

TEST_F(FileTimes, DatesTheFileSystemCannotHoldLeaveTheTimeAlone) {
  const DateTime before = Moment(2001, 5, 5, 5, 5, 5);
  // A valid date goes in first, so that a refused value can be told from one stored as something
  // else. The value 31 December 1600, 23:59:59, lies one second before the range begins.
  SetFileModifiedTime(path, before);
  // File times begin in 1601; later values are no dates at all.
  for (DateTime value : {Moment(1500, 1, 1, 0, 0, 0), Moment(1600, 12, 31, 23, 59, 59), 1e12, -1e12}) {
    SCOPED_TRACE(value);
    SetFileModifiedTime(path, value);
    EXPECT_EQ(DateTimeSeconds(GetFileModifiedTime(path)), DateTimeSeconds(before));
  }
}

TEST_F(FileTimes, AReadOnlyFileKeepsItsTime) {
  if (PermissionsBypassed()) GTEST_SKIP() << "read-only files cannot refuse writing here";
  const DateTime before = Moment(2001, 5, 5, 5, 5, 5);
  SetFileModifiedTime(path, before);
  // The attribute is set after the first date, which needs a writable file, and taken off at the
  // end because Windows does not delete read-only files.
  ASSERT_TRUE(WritePathAttributes(path, kAttrReadOnly));
  SetFileModifiedTime(path, Moment(1994, 11, 6, 8, 49, 37));
  EXPECT_EQ(DateTimeSeconds(GetFileModifiedTime(path)), DateTimeSeconds(before));
  WritePathAttributes(path, kAttrNormal);
}

TEST_F(FileTimes, AnOpenFileIsDatedThroughItsHandleAndKeepsTheDateWhenMoved) {
  const DateTime moment = Moment(1994, 11, 6, 8, 49, 37);
  SystemTime utc;
  ASSERT_TRUE(DateTimeToSystemTime(moment, &utc));
  std::string made = folder + "made.tmp";
  {
    FileOwner file(OpenFileHandle(made, kCreateNew, kShareNone));
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(WriteFileAt(file.get(), 0, "contents", 8));
    // The date is set after the contents, since a later write would move the last-write time on.
    // It goes through the open handle because kShareNone keeps a second opening by path out.
    EXPECT_TRUE(WriteLastWriteUtcOf(file.get(), utc));
  }
  EXPECT_EQ(DateTimeSeconds(GetFileModifiedTime(made)), DateTimeSeconds(moment)) << "closing keeps the date";
  ASSERT_TRUE(MoveOneFile(made, folder + "placed.bin"));
  EXPECT_EQ(DateTimeSeconds(GetFileModifiedTime(folder + "placed.bin")), DateTimeSeconds(moment));
  EXPECT_FALSE(WriteLastWriteUtcOf(kNoFile, utc));
}

TEST_F(FileTimes, LocalTwinsAgreeWithTheUtcOperations) {
  const DateTime utc = Moment(1994, 11, 6, 8, 49, 37);
  SetFileModifiedTime(path, utc);
  DateTime local = GetFileModifiedTimeLocal(path);
  // Zero would mean the local read failed, and the steps below would then compare nothing useful.
  ASSERT_NE(local, 0);

  std::string other = MakeFile(folder, "local.bin");
  // The local reading of one file dates another, whose UTC time must equal the first one's. No
  // local hour is written out, so the test holds in whatever time zone it runs.
  SetFileModifiedTimeLocal(other, local);
  EXPECT_EQ(DateTimeSeconds(GetFileModifiedTime(other)), DateTimeSeconds(utc));
  EXPECT_EQ(DateTimeSeconds(GetFileModifiedTimeLocal(other)), DateTimeSeconds(local));
}

}  // namespace
