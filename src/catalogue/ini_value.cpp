// ini_value.cpp: GetIniValue, one catalogue value with the marker and default rules.
#include "catalogue/ini_value.h"

#include <cstring>

#include "catalogue/profile_cache.h"

namespace {

// Looked up in place of an absent default, so that "no default" can be told apart.
const char kAbsentMarker[] = "/**/";
// The lookup result fits a buffer of 1024 characters with its terminating NUL.
const size_t kMostValueCharacters = 1023;

}  // namespace

std::string IniValueIn(const ProfileText* profile, const std::string& section,
                       const std::string& key, const std::string& defaultValue) {
  const std::string_view* found = profile ? FindProfileValue(*profile, section, key) : nullptr;
  const char* result;
  size_t length;
  if (found) {
    result = found->data();
    length = found->size();
  } else {
    // A default is handed over as a platform text, so it ends at its first NUL.
    result = defaultValue.c_str();
    length = std::strlen(result);
    if (length == 0) {
      result = kAbsentMarker;
      length = sizeof kAbsentMarker - 1;
    }
  }
  if (length > kMostValueCharacters) length = kMostValueCharacters;
  if (length == sizeof kAbsentMarker - 1 && std::memcmp(result, kAbsentMarker, length) == 0) return std::string();
  while (length > 0 && (*result == ' ' || *result == '\t')) ++result, --length;
  while (length > 0 && (result[length - 1] == ' ' || result[length - 1] == '\t')) --length;
  return std::string(result, length);
}

std::string GetIniValue(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& defaultValue) {
  return IniValueIn(CurrentProfileOf(filePath), section, key, defaultValue);
}

std::string GetIniValue(const std::string& filePath, const std::string& section,
                        const std::string& key, long defaultValue) {
  return GetIniValue(filePath, section, key, std::to_string(defaultValue));
}
