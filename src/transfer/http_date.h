// http_date.h: the date texts of HTTP replies in their three forms, and the one form we write.
#pragma once
#include <cstdint>
#include <string>
#include "files/date_time.h"

// RFC 1123, RFC 850 and asctime forms; 0 when the text cannot be read.
DateTime ParseHttpDate(const std::string& text);
// "short", "long" or "neither", comparing lower-cased.
std::string DayNameKind(const std::string& text);
// 1..12 for "Jan".."Dec" (case-sensitive), else 0.
int16_t MonthNumber(const std::string& text);
// The RFC 1123 form, "Thu, 01 Jan 2026 12:00:00 GMT", of the value's calendar
// parts as they are (no zone conversion); "" for no date (0) or one outside
// the years 100 to 9999.
std::string HttpDateText(DateTime date);
