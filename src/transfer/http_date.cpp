// http_date.cpp: reads the three date forms of HTTP/1.1 replies into date-time values, and writes the first.
#include "transfer/http_date.h"

#include <cmath>
#include <cstdio>

#include "text/leading_number.h"

namespace {

const std::string::size_type npos = std::string::npos;

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The character at `to` is left out, so equal positions give an empty text.
std::string Between(const std::string& text, std::string::size_type from, std::string::size_type to) {
  return text.substr(from, to - from);
}

// A date part: the number at the start of the text after leading spaces, 0 when
// no digit starts it. False when it does not fit a 16-bit integer.
bool ReadDatePart(const std::string& text, int32_t* part) {
  // A sign is not a digit, so "-5" reads as 0 and still succeeds, as do the empty text and plain
  // words. Failure is kept for numbers that are too large.
  std::string::size_type first = text.find_first_not_of(' ');
  if (first == npos || text[first] < '0' || text[first] > '9') {
    *part = 0;
    return true;
  }
  double number = LeadingNumber(text);
  // This test keeps huge and non-finite values away from the rounding, and the one after it
  // catches what rounding pushes over the edge: 32767.5 passes here, rounds to the even 32768 and
  // is refused there.
  if (!std::isfinite(number) || number < -32768.5 || number > 32767.5) return false;
  double whole = RoundHalfEven(number);
  if (whole < -32768 || whole > 32767) return false;
  *part = static_cast<int32_t>(whole);
  return true;
}

// The parts as cut from the text, not yet checked as numbers. The time keeps what follows it, as
// in "08:49:37 GMT", because BuildDate needs the space behind the seconds to find their end.
struct DateTexts {
  std::string day, month, year, time;
};

// The texts of a date once its form has placed them; 0 on any failure.
DateTime BuildDate(const DateTexts& texts) {
  std::string::size_type firstColon = texts.time.find(':');
  if (firstColon == npos) return 0;
  std::string::size_type secondColon = texts.time.find(':', firstColon + 1);
  if (secondColon == npos) return 0;
  // A time with nothing behind the seconds is refused: ParseHttpDate has trimmed the text, so
  // "08:49:37" at its end has no closing space.
  std::string::size_type end = texts.time.find(' ', secondColon + 1);
  if (end == npos) return 0;

  int32_t year, day, hours, minutes, seconds;
  if (!ReadDatePart(texts.year, &year) || !ReadDatePart(texts.day, &day) ||
      !ReadDatePart(Between(texts.time, 0, firstColon), &hours) ||
      !ReadDatePart(Between(texts.time, firstColon + 1, secondColon), &minutes) ||
      !ReadDatePart(Between(texts.time, secondColon + 1, end), &seconds))
    return 0;
  // Short year texts are years of the 1900s, whatever their digits.
  if (texts.year.size() <= 3) year += 1900;

  bool ok = false;
  // The year "94" is 1994 by now, while "1994" was left as it stood. An unknown month name arrives
  // here as month 0, and DateFromParts reports through ok whether the parts make a date.
  DateTime date = DateFromParts(year, MonthNumber(texts.month), day, &ok);
  if (!ok) return 0;
  // The date was accepted without its time, so the sum gets a range test of its own.
  DateTime value = date + TimeFromParts(hours, minutes, seconds);
  return DateTimeInRange(value) ? value : 0;
}

// Sun, 06 Nov 1994 08:49:37 GMT
bool PlaceShortForm(const std::string& text, std::string::size_type space1, DateTexts* texts) {
  // Each search starts behind the space found before it. In the example above the spaces are at 4,
  // 7, 11 and 16, which gives "06", "Nov", "1994" and "08:49:37 GMT". A doubled space would make
  // one part empty and shift those behind it.
  std::string::size_type space2 = text.find(' ', space1 + 1);
  if (space2 == npos) return false;
  std::string::size_type space3 = text.find(' ', space2 + 1);
  if (space3 == npos) return false;
  std::string::size_type space4 = text.find(' ', space3 + 1);
  if (space4 == npos) return false;
  texts->day = Between(text, space1 + 1, space2);
  texts->month = Between(text, space2 + 1, space3);
  texts->year = Between(text, space3 + 1, space4);
  texts->time = text.substr(space4 + 1);
  return true;
}

// Sunday, 06-Nov-94 08:49:37 GMT
bool PlaceLongForm(const std::string& text, std::string::size_type space1, DateTexts* texts) {
  // Here dashes part the day, month and year, and the next space ends the year. In the example
  // above the dashes are at 10 and 14 and that space at 17, so the year text is "94".
  std::string::size_type dash1 = text.find('-', space1 + 1);
  if (dash1 == npos) return false;
  std::string::size_type dash2 = text.find('-', dash1 + 1);
  if (dash2 == npos) return false;
  std::string::size_type space = text.find(' ', dash2 + 1);
  if (space == npos) return false;
  texts->day = Between(text, space1 + 1, dash1);
  texts->month = Between(text, dash1 + 1, dash2);
  texts->year = Between(text, dash2 + 1, space);
  texts->time = text.substr(space + 1);
  return true;
}

// Sun Nov  6 08:49:37 1994
bool PlaceAsctimeForm(const std::string& text, std::string::size_type space1, DateTexts* texts) {
  std::string::size_type space2 = text.find(' ', space1 + 1);
  if (space2 == npos) return false;
  texts->month = Between(text, space1 + 1, space2);
  // No comma marks this form, so the day name and the month are both checked before the rest is
  // cut. The other two forms leave the month to BuildDate.
  if (DayNameKind(Between(text, 0, space1)) != "short" || MonthNumber(texts->month) < 1) return false;
  std::string::size_type dayStart = space2 + 1;
  // A one-digit day is padded with a second space: in "Nov  6" the day starts one character later.
  // Without this step the day would be empty.
  if (dayStart < text.size() && text[dayStart] == ' ') ++dayStart;
  std::string::size_type dayEnd = text.find(' ', dayStart);
  if (dayEnd == npos) return false;
  texts->day = Between(text, dayStart, dayEnd);
  // The time runs to the space before the year; BuildDate finds that space again.
  texts->time = text.substr(dayEnd + 1);
  // The year stands behind the seconds, so it can be cut only once both colons and the space after
  // them are found: "08:49:37 1994" has them at 2, 5 and 8.
  std::string::size_type firstColon = texts->time.find(':');
  std::string::size_type secondColon = firstColon == npos ? npos : texts->time.find(':', firstColon + 1);
  std::string::size_type end = secondColon == npos ? npos : texts->time.find(' ', secondColon + 1);
  if (end == npos) return false;
  texts->year = texts->time.substr(end + 1);
  return true;
}

std::string LowerCased(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

// The first word picks the form, the Place function for that form cuts the text into parts, and
// BuildDate turns the parts into a value. A failure at either stage gives 0.
DateTime ParseHttpDate(const std::string& text) {
  std::string::size_type first = text.find_first_not_of(' ');
  if (first == npos) return 0;
  std::string trimmed = Between(text, first, text.find_last_not_of(' ') + 1);
  std::string::size_type space1 = trimmed.find(' ');
  if (space1 == npos) return 0;

  // The trimmed text starts with a character other than a space, so this word is never empty,
  // which back() below relies on.
  std::string firstToken = trimmed.substr(0, space1);
  DateTexts texts;
  bool placed = false;
  if (firstToken.back() == ',') {
    std::string kind = DayNameKind(firstToken.substr(0, firstToken.size() - 1));
    if (kind == "short") {
      placed = PlaceShortForm(trimmed, space1, &texts);
    } else if (kind == "long") {
      placed = PlaceLongForm(trimmed, space1, &texts);
    }
  } else {
    placed = PlaceAsctimeForm(trimmed, space1, &texts);
  }
  return placed ? BuildDate(texts) : 0;
}

// The whole word must match, so the caller takes the comma off first. The name only helps to
// choose the form; it is not compared with the date's real weekday.
std::string DayNameKind(const std::string& text) {
  static const char* const kShort[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  static const char* const kLong[] = {"sunday", "monday", "tuesday", "wednesday",
                                      "thursday", "friday", "saturday"};
  std::string lower = LowerCased(text);
  for (const char* name : kShort)
    if (lower == name) return "short";
  for (const char* name : kLong)
    if (lower == name) return "long";
  return "neither";
}

int16_t MonthNumber(const std::string& text) {
  for (int16_t i = 0; i < 12; ++i)
    if (text == kMonths[i]) return static_cast<int16_t>(i + 1);
  return 0;
}

std::string HttpDateText(DateTime date) {
  SystemTime parts = {};
  if (date == 0 || !DateTimeToSystemTime(date, &parts)) return std::string();
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02u %s %04u %02u:%02u:%02u GMT", kDayNames[parts.dayOfWeek % 7], parts.day,
                kMonths[(parts.month + 11) % 12], parts.year, parts.hour, parts.minute, parts.second);
  return text;
}
