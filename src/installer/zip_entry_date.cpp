// zip_entry_date.cpp: an entry's stored date as a local date-time value.
#include "installer/zip_entry_date.h"

#include <cstdint>

namespace {

// Parts of a damaged record can hold any 32-bit value; beyond this none is a
// date any more, and keeping them small keeps the carries inside int32.
const uInt kLargestPart = 100000;

}  // namespace

DateTime ZipEntryDate(const tm_unz& date) {
  const uInt parts[] = {date.tm_sec, date.tm_min, date.tm_hour, date.tm_mday, date.tm_mon, date.tm_year};
  for (uInt part : parts) {
    if (part > kLargestPart) return 0;
  }
  bool ok = false;
  DateTime day = DateFromParts(static_cast<int32_t>(date.tm_year), static_cast<int32_t>(date.tm_mon) + 1,
                               static_cast<int32_t>(date.tm_mday), &ok);
  if (!ok) return 0;
  DateTime value = day + TimeFromParts(static_cast<int32_t>(date.tm_hour), static_cast<int32_t>(date.tm_min),
                                       static_cast<int32_t>(date.tm_sec));
  return DateTimeInRange(value) ? value : 0;
}
