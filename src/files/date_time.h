// date_time.h: the date-time value: days since 30 December 1899, 00:00:00, with
// the time of day as the fraction of a day. 0 stands for no date.
//
// The value is linear: days + seconds / 86400, so days before 1899 are
// negative and the fraction always counts forward (-0.5 is 29 December 1899,
// 12:00). Only the years 100 to 9999 are dates.
#pragma once
#include <cstdint>
#include "platform/file_times.h"

typedef double DateTime;

// Builds a date with calendar carries (month 0 is December of the year before,
// day 0 the last day of the month before, and so on). Sets *ok (when given) to
// false, and gives 0, when the date falls outside the years 100 to 9999.
DateTime DateFromParts(int32_t year, int32_t month, int32_t day, bool* ok);
// The time of day as a fraction, with carries (25 hours is 1 day and 1 hour).
DateTime TimeFromParts(int32_t hours, int32_t minutes, int32_t seconds);
// True when the value lies from 1 January 100, 00:00:00 to 31 December 9999,
// 23:59:59 (to the second).
bool DateTimeInRange(DateTime value);
// The value as whole seconds since 30 December 1899 (rounded to the second);
// 0 for a value that is no number.
int64_t DateTimeSeconds(DateTime value);
// True when both name the same second.
bool SameSecond(DateTime a, DateTime b);
// Calendar parts of a value (milliseconds 0, dayOfWeek 0 for Sunday); false
// when it lies outside the years 100 to 9999.
bool DateTimeToSystemTime(DateTime value, SystemTime* parts);
// The value of calendar parts (milliseconds dropped); 0 when they name no date
// in the years 100 to 9999.
DateTime SystemTimeToDateTime(const SystemTime& parts);
// The time now on the machine's clock in local time; in UTC when the
// platform cannot convert it.
SystemTime LocalNow();
