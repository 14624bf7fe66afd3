// size_text.cpp: byte counts as a person reads them.
#include "text/size_text.h"

#include <cstdio>

std::string SizeText(int64_t bytes) {
  if (bytes < 0) bytes = 0;
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes) / 1024.0;
  size_t unit = 0;
  // 1023.96 KB would print as "1024 KB"; the next unit says it better.
  while (unit + 1 < sizeof kUnits / sizeof kUnits[0] && value >= 999.95) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  if (value < 99.95) {
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  } else {
    std::snprintf(text, sizeof text, "%.0f %s", value, kUnits[unit]);
  }
  return text;
}
