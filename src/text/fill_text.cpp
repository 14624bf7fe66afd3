// fill_text.cpp: numbered placeholders filled in one pass over the pattern.
#include "text/fill_text.h"

#include <cstddef>

std::string FillText(const std::string& pattern, std::initializer_list<std::string> values) {
  std::string text;
  text.reserve(pattern.size());
  for (size_t at = 0; at < pattern.size(); ++at) {
    char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
    if (pattern[at] == '%' && next == '%') {
      text += '%';
      ++at;
    } else if (pattern[at] == '%' && next >= '1' && next <= '9') {
      size_t number = static_cast<size_t>(next - '1');
      if (number < values.size()) text += *(values.begin() + number);
      ++at;
    } else {
      text += pattern[at];
    }
  }
  return text;
}
