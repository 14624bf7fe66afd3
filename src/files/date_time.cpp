// date_time.cpp: calendar arithmetic for date-time values, in 64 bits throughout.
#include "files/date_time.h"

#include <cmath>

namespace {

const int64_t kSecondsPerDay = 86400;
// Day numbers (days since 30 December 1899) of 1 January 100 and 31 December 9999.
const int64_t kFirstDay = -657434;
const int64_t kLastDay = 2958465;

// C++ division truncates towards zero; this rounds down, so moments before day 0 fall in the
// earlier day: FloorDiv(-1, 86400) is -1, not 0. b must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days from 30 December 1899 to the given proleptic Gregorian date (month 1..12,
// day 1..31); the count of days in whole 400-year eras keeps it exact for any year.
int64_t DayNumber(int64_t year, int64_t month, int64_t day) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the end of the counted year.
  year -= month <= 2 ? 1 : 0;
  int64_t era = FloorDiv(year, 400);
  int64_t yearOfEra = year - era * 400;
  // Months run from March as 0, and (153 * m + 2) / 5 gives the days before month m: 0, 31, 61, 92
  // and so on.
  int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 moves the epoch to 1 January 1970, 25569 from there to 30 December 1899.
  return era * 146097 + dayOfEra - 719468 + 25569;
}

// The inverse of DayNumber, working on the same years that begin in March.
void CalendarOf(int64_t dayNumber, int64_t* year, int64_t* month, int64_t* day) {
  int64_t z = dayNumber - 25569 + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t dayOfEra = z - era * 146097;
  // Leap days are taken out before dividing by 365. The last term matters only on the era's final
  // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t mp = (5 * dayOfYear + 2) / 153;
  *day = dayOfYear - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 3 : mp - 9;
  *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

}  // namespace

DateTime DateFromParts(int32_t year, int32_t month, int32_t day, bool* ok) {
  // A single count of months makes the carry: year 2024, month 0 gives 24287, which splits back
  // into 2023 and December.
  int64_t months = static_cast<int64_t>(year) * 12 + (static_cast<int64_t>(month) - 1);
  int64_t first = DayNumber(FloorDiv(months, 12), FloorMod(months, 12) + 1, 1);
  // The day is added after the month is settled, so 31 April becomes 1 May. The range is tested on
  // the final day number only.
  int64_t dayNumber = first + static_cast<int64_t>(day) - 1;
  bool inRange = dayNumber >= kFirstDay && dayNumber <= kLastDay;
  if (ok) *ok = inRange;
  // 0 is also the value of 30 December 1899, so only *ok tells that date from a failure.
  return inRange ? static_cast<DateTime>(dayNumber) : 0;
}

DateTime TimeFromParts(int32_t hours, int32_t minutes, int32_t seconds) {
  int64_t total = static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + seconds;
  return static_cast<DateTime>(total) / kSecondsPerDay;
}

int64_t DateTimeSeconds(DateTime value) {
  if (!std::isfinite(value)) return 0;
  // Far outside any date; the clamp keeps the product inside 64 bits.
  const double kLimitDays = 1e9;
  if (value > kLimitDays) value = kLimitDays;
  if (value < -kLimitDays) value = -kLimitDays;
  return static_cast<int64_t>(std::llround(value * kSecondsPerDay));
}

bool DateTimeInRange(DateTime value) {
  if (!std::isfinite(value)) return false;
  int64_t seconds = DateTimeSeconds(value);
  // The upper bound is the first second after the last day and is excluded, so a value that rounds
  // up to it is out of range.
  return seconds >= kFirstDay * kSecondsPerDay && seconds < (kLastDay + 1) * kSecondsPerDay;
}

bool SameSecond(DateTime a, DateTime b) { return DateTimeSeconds(a) == DateTimeSeconds(b); }

bool DateTimeToSystemTime(DateTime value, SystemTime* parts) {
  if (!DateTimeInRange(value)) return false;
  int64_t seconds = DateTimeSeconds(value);
  // Rounding down keeps secondOfDay from 0 to 86399: -0.5 is -43200 seconds, hence day -1 and
  // second 43200.
  int64_t dayNumber = FloorDiv(seconds, kSecondsPerDay);
  int64_t secondOfDay = seconds - dayNumber * kSecondsPerDay;
  int64_t year, month, day;
  CalendarOf(dayNumber, &year, &month, &day);
  parts->year = static_cast<uint16_t>(year);
  parts->month = static_cast<uint16_t>(month);
  parts->day = static_cast<uint16_t>(day);
  // Day 0 was a Saturday.
  parts->dayOfWeek = static_cast<uint16_t>(FloorMod(dayNumber + 6, 7));
  parts->hour = static_cast<uint16_t>(secondOfDay / 3600);
  parts->minute = static_cast<uint16_t>(secondOfDay / 60 % 60);
  parts->second = static_cast<uint16_t>(secondOfDay % 60);
  parts->milliseconds = 0;
  return true;
}

DateTime SystemTimeToDateTime(const SystemTime& parts) {
  bool ok = false;
  DateTime date = DateFromParts(parts.year, parts.month, parts.day, &ok);
  if (!ok) return 0;
  DateTime value = date + TimeFromParts(parts.hour, parts.minute, parts.second);
  // The time can carry a valid date past the last day, so the sum is tested again.
  return DateTimeInRange(value) ? value : 0;
}

SystemTime LocalNow() {
  SystemTime local;
  SystemTime utc = UtcNow();
  return UtcToLocal(utc, &local) ? local : utc;
}
