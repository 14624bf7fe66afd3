// pe_resource_names.cpp: UTF-16 resource names to UTF-8 and back, and their sort order.
#include "publish/pe_resource_names.h"

#include <algorithm>

namespace {

void AppendUtf8(uint32_t code, std::string* text) {
  if (code < 0x80) {
    text->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    text->push_back(static_cast<char>(0xC0 | code >> 6));
    text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text->push_back(static_cast<char>(0xE0 | code >> 12));
    text->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    text->push_back(static_cast<char>(0xF0 | code >> 18));
    text->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

char16_t FoldAsciiCase(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - (u'a' - u'A') : unit; }

}  // namespace

std::string ResourceNameText(const std::u16string& units) {
  std::string text;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t unit = units[i];
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00), &text);
      ++i;
    } else {
      AppendUtf8(unit, &text);
    }
  }
  return text;
}

bool ResourceNameUnits(const std::string& text, std::u16string* units) {
  units->clear();
  for (size_t i = 0; i < text.size();) {
    uint32_t lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      uint32_t next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF) return false;  // overlong, or past Unicode
    if (code >= 0x10000) {
      units->push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units->push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units->push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return true;
}

bool ResourceKeyBefore(const PeResourceKey& a, const std::u16string& aUnits, const PeResourceKey& b,
                       const std::u16string& bUnits) {
  bool aNamed = !a.text.empty(), bNamed = !b.text.empty();
  if (aNamed != bNamed) return aNamed;
  if (!aNamed) return a.id < b.id;
  auto folded = [](char16_t x, char16_t y) { return FoldAsciiCase(x) < FoldAsciiCase(y); };
  if (std::lexicographical_compare(aUnits.begin(), aUnits.end(), bUnits.begin(), bUnits.end(), folded)) return true;
  if (std::lexicographical_compare(bUnits.begin(), bUnits.end(), aUnits.begin(), aUnits.end(), folded)) return false;
  return aUnits < bUnits;
}
