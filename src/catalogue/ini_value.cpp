// ini_value.cpp: GetIniValue, one catalogue value with the marker and default rules.
#include "catalogue/ini_value.h"

#include <cstring>

#include "catalogue/profile_cache.h"
#include "text/text_helpers.h"

namespace {

// Looked up in place of an absent default, so that "no default" can be told apart.
const char kAbsentMarker[] = "/**/";
// The lookup result fits a buffer of 1024 characters with its terminating NUL.
const size_t kMostValueCharacters = 1023;

}  // namespace

std::string IniValueIn(const ProfileText* profile, const std::string& section,
                       const std::string& key, const std::string& defaultValue) {
  // A default is handed over as a platform text, so it ends at its first NUL.
  std::string lookupDefault = defaultValue.substr(0, std::strlen(defaultValue.c_str()));
  if (lookupDefault.empty()) lookupDefault = kAbsentMarker;

  const std::string* found = profile ? FindProfileValue(*profile, section, key) : nullptr;
  std::string result = (found ? *found : lookupDefault).substr(0, kMostValueCharacters);
  if (result == kAbsentMarker) return std::string();
  return TrimBlanks(result);
}

std::string GetIniValue(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& defaultValue) {
  return IniValueIn(CurrentProfileOf(filePath), section, key, defaultValue);
}

std::string GetIniValue(const std::string& filePath, const std::string& section,
                        const std::string& key, long defaultValue) {
  return GetIniValue(filePath, section, key, std::to_string(defaultValue));
}
