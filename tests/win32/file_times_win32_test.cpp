// file_times_win32_test.cpp: setting a last-write time leaves the creation and last-access times alone.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/test_world.h"
#include "files/file_modified_time.h"

namespace {

struct Times {
  FILETIME creation, access, write;
};

bool ReadTimes(const std::string& path, Times* times) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileTime(file, &times->creation, &times->access, &times->write) != FALSE;
  CloseHandle(file);
  return ok;
}

bool WriteTimes(const std::string& path, const FILETIME& creation, const FILETIME& access) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = SetFileTime(file, &creation, &access, nullptr) != FALSE;
  CloseHandle(file);
  return ok;
}

FILETIME FileTimeOf(int year) {
  SYSTEMTIME parts = {};
  parts.wYear = static_cast<WORD>(year);
  parts.wMonth = 3;
  parts.wDay = 4;
  parts.wHour = 5;
  FILETIME time;
  SystemTimeToFileTime(&parts, &time);
  return time;
}

bool Same(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

TEST(FileTimesWin32, SettingTheWriteTimeKeepsCreationAndAccessTimes) {
  std::string path = FreshTestFolder() + "times.bin";
  HANDLE made = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  CloseHandle(made);
  // Distinct, old creation and access times, so a change to either would show.
  ASSERT_TRUE(WriteTimes(path, FileTimeOf(1990), FileTimeOf(1991)));
  Times before;
  ASSERT_TRUE(ReadTimes(path, &before));

  DateTime moment = DateFromParts(1994, 11, 6, nullptr) + TimeFromParts(8, 49, 37);
  SetFileModifiedTime(path, moment);
  SetFileModifiedTimeLocal(path, moment);

  Times after;
  ASSERT_TRUE(ReadTimes(path, &after));
  EXPECT_TRUE(Same(before.access, after.access));
  EXPECT_FALSE(Same(before.write, after.write));
  // Wine on a Unix file system keeps no creation time of its own: it ignores
  // one that is set and derives it from the other times. Where the set one
  // held, it must hold still.
  if (Same(before.creation, FileTimeOf(1990))) {
    EXPECT_TRUE(Same(before.creation, after.creation));
  }
}

}  // namespace
