// file_times_posix.cpp: file_times.h for the posix world: real host file times, in UTC to the second.
#include "platform/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>

#include "platform/file_system.h"
#include "platform/posix/host_files_posix.h"
#include "platform/posix/posix_world.h"
#include "platform/posix/posix_world_internal.h"

namespace {

// The calendar the platform's SYSTEMTIME calls accept: 1 January 1601 to the
// end of 30827, as seconds since 1 January 1970.
const int64_t kFirstSecond = -11644473600LL;
// Both conversions refuse this year and later ones, which also keeps the year within its uint16_t
// field.
const int64_t kFirstUnusableYear = 30828;

// Rounds down where C++ division rounds toward zero, as times before 1970 need: -1 / 86400 is 0,
// but the second before 1970 belongs to day -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Counts years from March, so that a leap day comes last and shifts no other month. 1 January 1970
// is year 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080; 4 * 146097 + 135080 -
// 719468 gives 0.
int64_t DaysSince1970(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  int64_t era = FloorDiv(year, 400);
  int64_t yearOfEra = year - era * 400;
  // (153 * m + 2) / 5 gives the days before month m counted from March: 0 for March, 31 for April,
  // 61 for May.
  int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; ToSeconds tests it before calling here.
int64_t DaysInMonth(int64_t year, int64_t month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The checks SystemTimeToFileTime makes: every field in its range, the day of
// the week ignored.
bool ToSeconds(const SystemTime& t, int64_t* seconds) {
  if (t.year < 1601 || t.year >= kFirstUnusableYear || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
      t.milliseconds > 999)
    return false;
  *seconds = DaysSince1970(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  return true;
}

// Undoes DaysSince1970 and splits off the time of day. Both range checks come before the first
// store, so *t is unchanged on false.
bool FromSeconds(int64_t seconds, uint16_t milliseconds, SystemTime* t) {
  if (seconds < kFirstSecond) return false;
  int64_t days = FloorDiv(seconds, 86400);
  // Floor division keeps this within 0 to 86399: second -1 gives day -1 and 86399, which is
  // 23:59:59 on 31 December 1969.
  int64_t secondOfDay = seconds - days * 86400;
  int64_t z = days + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t dayOfEra = z - era * 146097;
  // Leap days are taken out before dividing. For the era's last day, 146096, that leaves 145999
  // and year 399; a plain division by 365 would give 400.
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // The month counted from March: dayOfYear 306 gives 10, hence month 1 and day 1.
  int64_t mp = (5 * dayOfYear + 2) / 153;
  int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;
  int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  if (year >= kFirstUnusableYear) return false;
  t->year = static_cast<uint16_t>(year);
  t->month = static_cast<uint16_t>(month);
  t->day = static_cast<uint16_t>(day);
  // 1 January 1970 was a Thursday.
  t->dayOfWeek = static_cast<uint16_t>(days - FloorDiv(days + 4, 7) * 7 + 4);
  t->hour = static_cast<uint16_t>(secondOfDay / 3600);
  t->minute = static_cast<uint16_t>(secondOfDay / 60 % 60);
  t->second = static_cast<uint16_t>(secondOfDay % 60);
  t->milliseconds = milliseconds;
  return true;
}

// Going through seconds carries over days, months and years: 23:30 plus 60 minutes is 0:30 the
// next day. Milliseconds pass unchanged.
bool ShiftByMinutes(const SystemTime& from, int minutes, SystemTime* to) {
  int64_t seconds;
  return ToSeconds(from, &seconds) && FromSeconds(seconds + static_cast<int64_t>(minutes) * 60, from.milliseconds, to);
}

}  // namespace

bool ReadLastWriteUtc(const std::string& path, SystemTime* utc) {
  // The exclusive open is what makes this fail while the file is in use, as on Windows.
  FileOwner file(OpenFileHandle(path, kOpenForRead, kShareNone));
  struct stat status;
  if (!file.IsOpen() || HostFstat(HostDescriptorOf(file.get()), &status) != 0) return false;
  return FromSeconds(status.st_mtim.tv_sec, static_cast<uint16_t>(status.st_mtim.tv_nsec / 1000000), utc);
}

// Opens nothing, so unlike ReadLastWriteUtc it also answers while the file is in use.
bool ReadLastWriteUtcUnopened(const std::string& path, SystemTime* utc) {
  struct stat status;
  if (!StatWorldPath(path, &status) || !S_ISREG(status.st_mode)) return false;
  return FromSeconds(status.st_mtim.tv_sec, static_cast<uint16_t>(status.st_mtim.tv_nsec / 1000000), utc);
}

// The open refuses a file that is missing, read-only or already open, so none of these gets a new
// time.
bool WriteLastWriteUtc(const std::string& path, const SystemTime& utc) {
  FileOwner file(OpenFileHandle(path, kOpenForWrite, kShareNone));
  return WriteLastWriteUtcOf(file.get(), utc);
}

bool WriteLastWriteUtcOf(FileHandle file, const SystemTime& utc) {
  int fd = HostDescriptorOf(file);
  int64_t seconds;
  // As on Windows, a handle opened for reading only may not set times.
  if (fd < 0 || HostAccessMode(fd) < 0 || HostAccessMode(fd) == O_RDONLY || !ToSeconds(utc, &seconds)) return false;
  struct timespec written;
  written.tv_sec = static_cast<time_t>(seconds);
  written.tv_nsec = static_cast<long>(utc.milliseconds) * 1000000L;
  return HostSetWriteTime(fd, written) == 0;
}

// The world's bias: UTC = local + bias minutes.
bool LocalToUtc(const SystemTime& local, SystemTime* utc) { return ShiftByMinutes(local, WorldTimeZoneBias(), utc); }

// The sign is the reverse of LocalToUtc's: with a bias of 300, 12:00 UTC is 07:00 local.
bool UtcToLocal(const SystemTime& utc, SystemTime* local) { return ShiftByMinutes(utc, -WorldTimeZoneBias(), local); }

SystemTime UtcNow() {
  struct timespec now = {0, 0};
  clock_gettime(CLOCK_REALTIME, &now);
  // Stays the answer, Thursday 1 January 1970, if the clock's time lies outside the calendar.
  SystemTime t = {1970, 1, 4, 1, 0, 0, 0, 0};
  FromSeconds(now.tv_sec, static_cast<uint16_t>(now.tv_nsec / 1000000), &t);
  return t;
}
