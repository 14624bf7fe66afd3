// date_time_test.cpp: calendar carries, the year range and the parts of date-time values.
#include "files/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

// Carries just the calendar day, so the carry table can be written and compared without the
// weekday and time fields of SystemTime.
struct Civil {
  int year, month, day;
};

// Reads a day value back through DateTimeToSystemTime. It uses EXPECT because the ASSERT macros
// need a function returning void; after a failed conversion the caller still gets a Civil and its
// own comparisons run too.
Civil CivilOf(DateTime value) {
  SystemTime parts{};
  EXPECT_TRUE(DateTimeToSystemTime(value, &parts));
  return {parts.year, parts.month, parts.day};
}

// Pins the day count itself: 30 December 1899 is 0, later days are positive and earlier ones
// negative, so 1 January 1900 is 2. The last two rows are the first and last valid days.
TEST(DateFromParts, KnownDayNumbers) {
  struct Case {
    int year, month, day;
    double value;
  } cases[] = {
      {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2},          {1899, 12, 29, -1},
      {1994, 11, 6, 34644}, {2000, 1, 1, 36526}, {100, 1, 1, -657434}, {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    bool ok = false;
    EXPECT_EQ(DateFromParts(c.year, c.month, c.day, &ok), c.value);
    EXPECT_TRUE(ok);
  }
}

// Months carry before days do. For {1994, 0, 0} month 0 becomes December 1993, and day 0 is then
// the day before 1 December, which gives 30 November 1993.
TEST(DateFromParts, CarriesLikeACalendarSum) {
  struct Case {
    int year, month, day;
    Civil expected;
  } cases[] = {
      {1994, 0, 6, {1993, 12, 6}},    // month 0 is December of the year before
      {1994, 13, 1, {1995, 1, 1}},    // month 13 is January of the year after
      {1994, -1, 1, {1993, 11, 1}},
      {1994, 25, 1, {1996, 1, 1}},
      {1994, 3, 0, {1994, 2, 28}},    // day 0 is the last day of the month before
      {1996, 3, 0, {1996, 2, 29}},
      {1994, 1, 0, {1993, 12, 31}},
      {1994, 1, 32, {1994, 2, 1}},    // a day past the end runs into the next month
      {1994, 2, 31, {1994, 3, 3}},
      {2000, 2, 30, {2000, 3, 1}},
      {1900, 2, 29, {1900, 3, 1}},    // 1900 was no leap year
      {1994, 1, -1, {1993, 12, 30}},
      {1994, 1, 365, {1994, 12, 31}},
      {1994, 0, 0, {1993, 11, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << "/" << c.day);
    bool ok = false;
    Civil got = CivilOf(DateFromParts(c.year, c.month, c.day, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(got.year, c.expected.year);
    EXPECT_EQ(got.month, c.expected.month);
    EXPECT_EQ(got.day, c.expected.day);
  }
}

// The limits apply to the day that results, not to the year passed in: 10000 with month -12 is
// December 9998 and passes, while 9999 with month 13 is January 10000 and fails. The INT_MAX and
// INT_MIN rows need the carry to be done without int overflow.
TEST(DateFromParts, OnlyTheYears100To9999AreDates) {
  struct Case {
    int year, month, day;
    bool ok;
  } cases[] = {
      {100, 1, 1, true},        {99, 12, 31, false},       {100, 1, 0, false},
      {9999, 12, 31, true},     {10000, 1, 1, false},      {9999, 13, 1, false},
      {9999, 12, 32, false},    {0, 1, 1, false},          {-5, 1, 1, false},
      {INT_MAX, INT_MAX, INT_MAX, false}, {INT_MIN, INT_MIN, INT_MIN, false},
      {1994, INT_MAX, 1, false}, {1994, 1, INT_MIN, false},
      {10000, -12, 1, true},    // month -12 carries back into 9998
      {1994, 1, 2000000, true}, // days carry far, still inside 9999
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << "/" << c.day);
    // Starts as the opposite of the expected flag, so a call that never writes it fails the row.
    bool ok = !c.ok;
    DateTime value = DateFromParts(c.year, c.month, c.day, &ok);
    EXPECT_EQ(ok, c.ok);
    // A refused date yields 0, which is also the valid day 30 December 1899, so callers have to
    // look at the flag to tell them apart.
    if (!c.ok) EXPECT_EQ(value, 0);
  }
}

// Compares whole seconds, which keeps the rounding of day fractions out of the test. For {0, 61,
// 61}, 3660 + 61 = 3721 seconds, or 1:02:01. The INT_MAX row is widened to int64_t before
// multiplying, since the products do not fit an int.
TEST(TimeFromParts, CarriesIntoTheDate) {
  struct Case {
    int hours, minutes, seconds;
    int64_t expectedSeconds;
  } cases[] = {
      {8, 49, 37, 8 * 3600 + 49 * 60 + 37},
      {25, 0, 0, 86400 + 3600},
      {0, 61, 61, 3600 + 120 + 1},
      {23, 59, 60, 86400},
      {0, 0, -1, -1},
      {INT_MAX, INT_MAX, INT_MAX, int64_t{INT_MAX} * 3600 + int64_t{INT_MAX} * 60 + INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hours << ":" << c.minutes << ":" << c.seconds);
    EXPECT_EQ(DateTimeSeconds(TimeFromParts(c.hours, c.minutes, c.seconds)), c.expectedSeconds);
  }
}

// The fraction runs forward in time for negative values too: 29 December is -1 and noon adds 0.5,
// giving -0.5. A scheme that takes the fraction as a magnitude would read -0.5 as noon on 30
// December.
TEST(DateTimeValue, IsLinearBefore1899) {
  DateTime value = DateFromParts(1899, 12, 29, nullptr) + TimeFromParts(12, 0, 0);
  EXPECT_EQ(value, -0.5);
  SystemTime parts{};
  ASSERT_TRUE(DateTimeToSystemTime(value, &parts));
  EXPECT_EQ(parts.year, 1899);
  EXPECT_EQ(parts.month, 12);
  EXPECT_EQ(parts.day, 29);
  EXPECT_EQ(parts.hour, 12);
  EXPECT_EQ(parts.minute, 0);
}

TEST(DateTimeValue, PartsOfZeroAreTheEpochSaturday) {
  SystemTime parts{};
  ASSERT_TRUE(DateTimeToSystemTime(0, &parts));
  EXPECT_EQ(parts.year, 1899);
  EXPECT_EQ(parts.month, 12);
  EXPECT_EQ(parts.day, 30);
  EXPECT_EQ(parts.dayOfWeek, 6);
  EXPECT_EQ(parts.hour + parts.minute + parts.second + parts.milliseconds, 0);
}

// 23:59:59.6 rounds up to midnight, and the carry must pass through minute and hour into the day
// and weekday. SameSecond has to round the same way, or the value would not match 7 November.
TEST(DateTimeValue, PartsRoundToTheNearestSecond) {
  DateTime value = DateFromParts(1994, 11, 6, nullptr) + TimeFromParts(23, 59, 59) + 0.6 / 86400;
  SystemTime parts{};
  ASSERT_TRUE(DateTimeToSystemTime(value, &parts));
  EXPECT_EQ(parts.day, 7);
  EXPECT_EQ(parts.hour, 0);
  EXPECT_EQ(parts.second, 0);
  EXPECT_EQ(parts.dayOfWeek, 1);  // a Monday
  EXPECT_TRUE(SameSecond(value, DateFromParts(1994, 11, 7, nullptr)));
  EXPECT_FALSE(SameSecond(value, value + 1.0 / 86400));
}

TEST(DateTimeValue, OutsideTheRangeHasNoParts) {
  SystemTime parts{};
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  // The first two values lie one second before the first day and exactly at the midnight after the
  // last one. The huge and non-finite values must be caught before a conversion to an integer,
  // which is undefined for them.
  for (double value : {-657434.0 - 1.0 / 86400, 2958466.0, 1e300, -1e300, kNaN, kInf, -kInf}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(DateTimeToSystemTime(value, &parts));
    EXPECT_FALSE(DateTimeInRange(value));
  }
  EXPECT_TRUE(DateTimeInRange(2958466.0 - 1.0 / 86400));
  EXPECT_EQ(DateTimeSeconds(kNaN), 0);
}

// Four centuries around the epoch hold every leap-year rule (1700, 1800, 1900
// are none; 1600, 2000, 2400 are), and the calendar repeats every 400 years.
TEST(DateTimeValue, EveryDayOfFourCenturiesRoundTripsThroughItsParts) {
  // Starts one day before 1600 so that the first compared day already has a predecessor for the
  // weekday and month checks.
  const int64_t first = static_cast<int64_t>(DateFromParts(1599, 12, 31, nullptr));
  const int64_t last = static_cast<int64_t>(DateFromParts(2401, 1, 1, nullptr));
  SystemTime previous{};
  ASSERT_TRUE(DateTimeToSystemTime(static_cast<double>(first), &previous));
  for (int64_t day = first + 1; day <= last; ++day) {
    SystemTime parts{};
    ASSERT_TRUE(DateTimeToSystemTime(static_cast<double>(day), &parts)) << day;
    ASSERT_EQ(SystemTimeToDateTime(parts), static_cast<double>(day)) << day;
    // Weekdays count from Sunday as 0, so Saturday's 6 wraps back to 0.
    ASSERT_EQ(parts.dayOfWeek, (previous.dayOfWeek + 1) % 7) << day;
    bool nextDay = parts.day == previous.day + 1 && parts.month == previous.month;
    // A new month must begin with day 1 and follow its predecessor, December being followed by
    // January. ASSERT ends the walk at the first bad day instead of reporting each later one.
    bool nextMonth = parts.day == 1 && (parts.month == previous.month + 1 || (parts.month == 1 && previous.month == 12));
    ASSERT_TRUE(nextDay || nextMonth) << day;
    previous = parts;
  }
}

TEST(SystemTimeToDateTime, DropsMillisecondsAndRefusesYearsPast9999) {
  // The third field is the weekday and the fourth the day. With 999 milliseconds, rounding would
  // give second 38; dropping them keeps 37.
  SystemTime parts = {1994, 11, 0, 6, 8, 49, 37, 999};
  EXPECT_EQ(DateTimeSeconds(SystemTimeToDateTime(parts)),
            DateTimeSeconds(DateFromParts(1994, 11, 6, nullptr) + TimeFromParts(8, 49, 37)));
  SystemTime late = {10000, 1, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(SystemTimeToDateTime(late), 0);
}

}  // namespace
