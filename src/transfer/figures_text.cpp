// figures_text.cpp: the progress line's words, from the string table.
#include "transfer/figures_text.h"

#include "platform/ui_text.h"
#include "transfer/size_text.h"

std::string GroupedNumber(int64_t number) {
  // Through unsigned: the lowest number has no positive counterpart.
  uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  std::string digits = std::to_string(magnitude);
  const std::string separator = UiText(IDS_THOUSANDS_SEPARATOR);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return number < 0 ? "-" + grouped : grouped;
}

std::string SpeedText(int64_t bytesPerSecond) { return UiText(IDS_SPEED, {SizeText(bytesPerSecond)}); }

std::string TimeLeftText(int64_t seconds) {
  if (seconds <= 0) return "";
  if (seconds < 60) return UiText(IDS_SECONDS_LEFT, {std::to_string(seconds)});
  int64_t minutes = (seconds + 30) / 60;
  if (minutes < 60) return UiText(IDS_MINUTES_LEFT, {std::to_string(minutes)});
  int64_t hours = minutes / 60;
  minutes %= 60;
  if (minutes == 0) return UiText(IDS_HOURS_LEFT, {std::to_string(hours)});
  return UiText(IDS_HOURS_MINUTES_LEFT, {std::to_string(hours), std::to_string(minutes)});
}

std::string DownloadFiguresText(int64_t done, int64_t total, int64_t bytesPerSecond, int64_t secondsLeft) {
  std::string text = SizeText(done);
  if (total > 0) text = UiText(IDS_FIGURES_OF, {text, SizeText(total)});
  if (bytesPerSecond >= 0) text = UiText(IDS_FIGURES_AND, {text, SpeedText(bytesPerSecond)});
  if (secondsLeft > 0 && total > 0) text = UiText(IDS_FIGURES_AND, {text, TimeLeftText(secondsLeft)});
  return text;
}

std::string FileCountText(int64_t done, int64_t total) {
  return UiText(total == 1 ? IDS_FILE_COUNT_ONE : IDS_FILE_COUNT, {GroupedNumber(done), GroupedNumber(total)});
}
