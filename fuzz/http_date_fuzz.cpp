// http_date_fuzz.cpp: arbitrary bytes through the HTTP date reader and its name tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "transfer/http_date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  DateTime value = ParseHttpDate(text);
  // Either no date or a date of the years 100 to 9999, whole to the second.
  if (value != 0) {
    if (!DateTimeInRange(value)) abort();
    SystemTime parts;
    if (!DateTimeToSystemTime(value, &parts) || !SameSecond(SystemTimeToDateTime(parts), value)) abort();
  }
  std::string kind = DayNameKind(text);
  if (kind != "short" && kind != "long" && kind != "neither") abort();
  int16_t month = MonthNumber(text);
  if (month < 0 || month > 12) abort();
  return 0;
}
