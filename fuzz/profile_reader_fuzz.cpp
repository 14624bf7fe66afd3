// profile_reader_fuzz.cpp: arbitrary bytes as a profile text, looked up; and as leading numbers.
//
// The first line of the input names the section to look up, the second the
// key, the third the default; the whole input is the profile text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/ini_value.h"
#include "catalogue/profile_text.h"
#include "text/leading_number.h"
#include "text/text_helpers.h"

namespace {

std::string LineAt(const std::string& text, size_t* at) {
  size_t end = text.find('\n', *at);
  if (end == std::string::npos) end = text.size();
  std::string line = *at < text.size() ? text.substr(*at, end - *at) : std::string();
  *at = end < text.size() ? end + 1 : text.size();
  return line;
}

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckValue(const std::string& value) {
  Require(value.size() <= 1023);
  Require(value == TrimBlanks(value));
}

void CheckNumber(const std::string& text) {
  double number = LeadingNumber(text);
  Require(std::isfinite(number));
  Require(RoundHalfEven(number) == std::floor(RoundHalfEven(number)));
  LeadingWholeNumber(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  std::string section = LineAt(text, &at);
  std::string key = LineAt(text, &at);
  std::string defaultValue = LineAt(text, &at);

  ProfileText profile = ParseProfileText(text);
  CheckValue(IniValueIn(&profile, section, key, defaultValue));
  // Without a default the marker comes back only from a value cut amid blanks
  // after it (a padded marker default may also give it).
  std::string withoutDefault = IniValueIn(&profile, section, key, std::string());
  CheckValue(withoutDefault);
  const std::string_view* found = FindProfileValue(profile, section, key);
  Require(withoutDefault != "/**/" || (found && found->size() > 1023));
  CheckValue(IniValueIn(nullptr, section, key, defaultValue));
  CheckNumber(text);
  CheckNumber(key);

  // Every entry is found again under its name in any letter case.
  size_t checked = 0;
  for (const ProfileEntry& entry : profile.entries) {
    if (++checked > 64) return 0;
    const std::string_view* again = FindProfileValue(
        profile, UpperCase(std::string(profile.sections[entry.section].name)), UpperCase(std::string(entry.key)));
    Require(again == &entry.value);
    CheckNumber(std::string(entry.value));
  }
  return 0;
}
