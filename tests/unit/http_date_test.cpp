// http_date_test.cpp: the three HTTP date forms, their odd rules, and the name tables.
#include "transfer/http_date.h"

#include <gtest/gtest.h>

namespace {

// Feeds ParseHttpDate tables of texts and compares the result with the moment expected, then
// checks the two name lookups, DayNameKind and MonthNumber, by themselves. A row pairs a text with
// a Moment; CheckAll parses the text, SecondsOf turns the Moment into seconds, and the two numbers
// must agree. A text that is no date is expected to come out as 0 seconds. The tests share nothing
// but constants, so their order does not matter.
struct Moment {
  int year, month, day, hour, minute, second;
};

// The year alone marks it: SecondsOf stops at year 0 and answers 0, so DateFromParts is not called
// with a month and day of 0.
const Moment kNoDate = {0, 0, 0, 0, 0, 0};
const Moment kExample = {1994, 11, 6, 8, 49, 37};

// Parts may lie outside the calendar as long as DateFromParts accepts them: {1994, 1, 32767} is
// the 32767th day counted from the start of January 1994. A row whose parts it refuses fails first
// here, at the check of ok.
int64_t SecondsOf(const Moment& m) {
  if (m.year == 0) return 0;
  bool ok = false;
  DateTime date = DateFromParts(m.year, m.month, m.day, &ok);
  EXPECT_TRUE(ok);
  return DateTimeSeconds(date + TimeFromParts(m.hour, m.minute, m.second));
}

struct Case {
  const char* text;
  Moment expected;
};

// An array passed to a function loses its length, so the callers count the rows. The quotes in the
// trace make rows of blanks readable, and a failing row does not stop the ones after it.
void CheckAll(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(std::string("\"") + cases[i].text + "\"");
    EXPECT_EQ(DateTimeSeconds(ParseHttpDate(cases[i].text)), SecondsOf(cases[i].expected));
  }
}

TEST(ParseHttpDate, ReadsTheThreeForms) {
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", kExample},
      {"Sunday, 06-Nov-94 08:49:37 GMT", kExample},
      {"Sun Nov  6 08:49:37 1994", kExample},
      {"Sun Nov 6 08:49:37 1994", kExample},
      {"  Sun, 06 Nov 1994 08:49:37 GMT  ", kExample},
      {"Sun, 31 Dec 9999 23:59:59 GMT", {9999, 12, 31, 23, 59, 59}},
      {"Mon, 01 Jan 0100 00:00:00 GMT", {100, 1, 1, 0, 0, 0}},
  };
  CheckAll(cases, sizeof cases / sizeof cases[0]);
}

TEST(ParseHttpDate, DayNamesIgnoreCaseMonthNamesDoNot) {
  const Case cases[] = {
      {"SUN, 06 Nov 1994 08:49:37 GMT", kExample},
      {"sunday, 06-Nov-94 08:49:37 GMT", kExample},
      {"sUn Nov  6 08:49:37 1994", kExample},
      // An unknown month is month 0 in the two comma forms: December of the year before.
      {"Sun, 06 NOV 1994 08:49:37 GMT", {1993, 12, 6, 8, 49, 37}},
      {"Sunday, 06-nov-94 08:49:37 GMT", {1993, 12, 6, 8, 49, 37}},
      // The asctime form tests its month and gives up.
      {"Sun NOV  6 08:49:37 1994", kNoDate},
  };
  CheckAll(cases, sizeof cases / sizeof cases[0]);
}

// A year of fewer than four digits is added to 1900: 05 gives 1905, 094 gives 1994 and 999 gives
// 2899. Four digits stand as written, so 0000 is year 0.
TEST(ParseHttpDate, ShortYearsAreYearsOfThe1900s) {
  const Case cases[] = {
      {"Sunday, 06-Nov-05 08:49:37 GMT", {1905, 11, 6, 8, 49, 37}},
      {"Sun, 06 Nov 94 08:49:37 GMT", kExample},
      {"Sun, 06 Nov 094 08:49:37 GMT", kExample},
      {"Sun, 06 Nov 999 08:49:37 GMT", {2899, 11, 6, 8, 49, 37}},
      {"Sun Nov  6 08:49:37 94", kExample},
      {"Sun, 06 Nov 2005 08:49:37 GMT", {2005, 11, 6, 8, 49, 37}},
      {"Sun, 06 Nov 0000 08:49:37 GMT", kNoDate},   // four digits: year 0, no date
      {"Sun, 06 Nov 12345 08:49:37 GMT", kNoDate},  // past 9999
      {"Sun, 06 Nov 99999 08:49:37 GMT", kNoDate},  // does not fit 16 bits
  };
  CheckAll(cases, sizeof cases / sizeof cases[0]);
}

TEST(ParseHttpDate, NeitherWeekdayNorZoneIsChecked) {
  const Case cases[] = {
      {"Mon, 06 Nov 1994 08:49:37 GMT", kExample},
      {"Sun, 06 Nov 1994 08:49:37 +0100", kExample},
      {"Wednesday, 06-Nov-94 08:49:37 PST", kExample},
      {"Sat Nov  6 08:49:37 1994", kExample},
  };
  CheckAll(cases, sizeof cases / sizeof cases[0]);
}

// In 25:61:61 the 61 seconds make 1 minute and 1 second, 61 + 1 minutes make 1 hour and 2 minutes,
// and 25 + 1 hours make 1 day and 2 hours: 7 November, 02:02:01. Day 0 is the last day of the
// month before, so a day that reads as 0 in November gives 31 October.
TEST(ParseHttpDate, PartsCarryLikeACalendar) {
  const Case cases[] = {
      {"Sun, 31 Feb 1994 00:00:00 GMT", {1994, 3, 3, 0, 0, 0}},
      {"Sun, 06 Nov 1994 25:61:61 GMT", {1994, 11, 7, 2, 2, 1}},
      {"Sun, 00 Jan 1994 00:00:00 GMT", {1993, 12, 31, 0, 0, 0}},
      {"Sun, 32767 Jan 1994 00:00:00 GMT", {1994, 1, 32767, 0, 0, 0}},
      {"Sun, 32768 Jan 1994 00:00:00 GMT", kNoDate},  // past 16 bits
      {"Fri, 31 Dec 9999 24:00:00 GMT", kNoDate},     // the time carries past 9999
      {"Sun, 07.5 Nov 1994 08:49:37 GMT", {1994, 11, 8, 8, 49, 37}},  // rounded half to even
      // A part that does not start with a digit reads as 0.
      {"Sun, x6 Nov 1994 08:49:37 GMT", {1994, 10, 31, 8, 49, 37}},
      {"Sun, -5 Nov 1994 08:49:37 GMT", {1994, 10, 31, 8, 49, 37}},
      {"Sun, 06 Nov 1994 aa:49:37 GMT", {1994, 11, 6, 0, 49, 37}},
  };
  CheckAll(cases, sizeof cases / sizeof cases[0]);
}

// The check after the table passes its length, 30: 25 characters, the NUL and the four of " GMT".
// Without it the string would end at the NUL and repeat the row where nothing ends the seconds.
TEST(ParseHttpDate, MissingSeparatorsOrUnknownFormsGiveNoDate) {
  const Case cases[] = {
      {"", kNoDate},
      {"   ", kNoDate},
      {"Sun,", kNoDate},
      {"Xyz, 06 Nov 1994 08:49:37 GMT", kNoDate},
      {"Sun 06 Nov 1994 08:49:37 GMT", kNoDate},  // asctime tried: 06 is no month
      {"Sun, 06 Nov 1994", kNoDate},
      {"Sun, 06 Nov 1994 08:49 GMT", kNoDate},      // no seconds
      {"Sun, 06 Nov 1994 08:49:37", kNoDate},       // nothing ends the seconds
      {"Sunday, 06 Nov 94 08:49:37 GMT", kNoDate},  // the long form needs its dashes
      {"Sunday, 06-Nov 94 08:49:37 GMT", kNoDate},
      {"Sun Nov  6 08:49:37", kNoDate},              // asctime without a year
      {"Sun Nov", kNoDate},
      {"Mo, 06 Nov 1994 08:49:37 GMT", kNoDate},
      {"Sun , 06 Nov 1994 08:49:37 GMT", kNoDate},
  };
  CheckAll(cases, sizeof cases / sizeof cases[0]);
  // A NUL is one more byte, not the end of the text.
  EXPECT_EQ(DateTimeSeconds(ParseHttpDate(std::string("Sun, 06 Nov 1994 08:49:37\0 GMT", 30))), SecondsOf(kExample));
}

// The whole text must be a name: one blank or letter too many, as in "sun " or "sundays", makes it
// neither, and so does an abbreviation of four letters.
TEST(DayNameKind, ComparesLowerCased) {
  struct {
    const char* text;
    const char* kind;
  } cases[] = {
      {"sun", "short"},    {"Mon", "short"},     {"TUE", "short"},     {"wed", "short"},
      {"thu", "short"},    {"fri", "short"},     {"sat", "short"},     {"sunday", "long"},
      {"MONDAY", "long"},  {"Tuesday", "long"},  {"wednesday", "long"}, {"thursday", "long"},
      {"friday", "long"},  {"saturday", "long"}, {"", "neither"},      {"su", "neither"},
      {"sun ", "neither"}, {"thur", "neither"},  {"sundays", "neither"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DayNameKind(c.text), c.kind);
  }
}

// An unknown name gives 0, in line with the month 0 that the comma forms are expected to carry
// into December of the year before.
TEST(MonthNumber, ComparesWithCase) {
  const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(MonthNumber(names[i]), i + 1) << names[i];
  for (const char* text : {"JAN", "jan", "", "Janu", " Jan", "Ja"}) EXPECT_EQ(MonthNumber(text), 0) << text;
}

}  // namespace
