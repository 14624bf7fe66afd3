// figures_text.cpp: the progress line's words.
#include "text/figures_text.h"

#include "text/size_text.h"

std::string GroupedNumber(int64_t number) {
  // Through unsigned: the lowest number has no positive counterpart.
  uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return number < 0 ? "-" + grouped : grouped;
}

std::string SpeedText(int64_t bytesPerSecond) { return SizeText(bytesPerSecond) + "/s"; }

std::string TimeLeftText(int64_t seconds) {
  if (seconds <= 0) return "";
  if (seconds < 60) return std::to_string(seconds) + " s left";
  int64_t minutes = (seconds + 30) / 60;
  if (minutes < 60) return std::to_string(minutes) + " min left";
  int64_t hours = minutes / 60;
  minutes %= 60;
  std::string text = std::to_string(hours) + " h";
  if (minutes > 0) text += " " + std::to_string(minutes) + " min";
  return text + " left";
}

std::string DownloadFiguresText(int64_t done, int64_t total, int64_t bytesPerSecond, int64_t secondsLeft) {
  std::string text = SizeText(done);
  if (total > 0) text += " of " + SizeText(total);
  if (bytesPerSecond >= 0) text += ", " + SpeedText(bytesPerSecond);
  if (secondsLeft > 0 && total > 0) text += ", " + TimeLeftText(secondsLeft);
  return text;
}

std::string FileCountText(int64_t done, int64_t total) {
  return GroupedNumber(done) + " of " + GroupedNumber(total) + (total == 1 ? " file" : " files");
}
