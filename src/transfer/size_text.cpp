// size_text.cpp: byte counts as a person reads them, in the chosen language's units and decimal point.
#include "transfer/size_text.h"

#include <cstdio>

#include "platform/ui_text.h"

std::string SizeText(int64_t bytes) {
  if (bytes < 0) bytes = 0;
  if (bytes < 1024) return UiText(bytes == 1 ? IDS_SIZE_BYTE : IDS_SIZE_BYTES, {std::to_string(bytes)});
  static const TextId kUnits[] = {IDS_SIZE_KB, IDS_SIZE_MB, IDS_SIZE_GB, IDS_SIZE_TB};
  double value = static_cast<double>(bytes) / 1024.0;
  size_t unit = 0;
  // 1023.96 KB would print as "1024 KB"; the next unit says it better.
  while (unit + 1 < sizeof kUnits / sizeof kUnits[0] && value >= 999.95) {
    value /= 1024.0;
    ++unit;
  }
  char number[32];
  std::snprintf(number, sizeof number, value < 99.95 ? "%.1f" : "%.0f", value);
  std::string text = number;
  const size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, UiText(IDS_DECIMAL_POINT));
  return UiText(kUnits[unit], {text});
}
