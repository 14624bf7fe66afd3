// read_bounds.cpp: a bound's words in the boxes and the log.
#include "files/read_bounds.h"
#include "platform/ui_text.h"

std::string BoundText(int64_t most) {
  const int64_t kKiB = 1024;
  if (most > 0 && most % (kKiB * kKiB) == 0) return std::to_string(most / (kKiB * kKiB)) + " MiB";
  if (most > 0 && most % kKiB == 0) return std::to_string(most / kKiB) + " KiB";
  return std::to_string(most) + " bytes";
}

std::string LargerThanReadText(int64_t most) {
  return UiText(IDS_LARGER_THAN_READ, {BoundText(most)});
}
