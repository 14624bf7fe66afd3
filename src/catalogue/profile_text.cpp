// profile_text.cpp: parses profile (INI) texts line by line into hashed sections.
#include "catalogue/profile_text.h"

#include <cstring>

#include "text/text_helpers.h"

namespace {

typedef std::unordered_map<std::string, std::string> Entries;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The part [first, last) of text without blanks at either end, lower-cased.
std::string NameOf(const char* first, const char* last) {
  while (first < last && IsBlank(*first)) ++first;
  while (last > first && IsBlank(last[-1])) --last;
  std::string name(first, last);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::string ValueOf(const char* first, const char* last) {
  // A platform text ends at NUL, so nothing after one can be seen.
  const void* nul = std::memchr(first, '\0', static_cast<size_t>(last - first));
  if (nul) last = static_cast<const char*>(nul);
  while (first < last && IsBlank(*first)) ++first;
  while (last > first && IsBlank(last[-1])) --last;
  return std::string(first, last);
}

}  // namespace

ProfileText ParseProfileText(const std::string& text) {
  ProfileText profile;
  Entries* current = nullptr;  // null before any section and inside a repeated one
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
    const char* next = lineEnd ? lineEnd + 1 : end;
    if (!lineEnd) lineEnd = end;
    if (lineEnd > at && lineEnd[-1] == '\r') --lineEnd;

    const char* start = at;
    while (start < lineEnd && IsBlank(*start)) ++start;
    const char* close = nullptr;
    if (start < lineEnd && *start == '[')
      close = static_cast<const char*>(std::memchr(start + 1, ']', static_cast<size_t>(lineEnd - start - 1)));
    if (close) {
      auto added = profile.sections.emplace(NameOf(start + 1, close), Entries());
      current = added.second ? &added.first->second : nullptr;
    } else if (current) {
      const char* equals = static_cast<const char*>(std::memchr(start, '=', static_cast<size_t>(lineEnd - start)));
      if (equals) {
        std::string key = NameOf(start, equals);
        if (current->find(key) == current->end()) current->emplace(std::move(key), ValueOf(equals + 1, lineEnd));
      }
    }
    at = next;
  }
  return profile;
}

const std::string* FindProfileValue(const ProfileText& profile, const std::string& section,
                                    const std::string& key) {
  auto foundSection = profile.sections.find(LowerCase(TrimBlanks(section)));
  if (foundSection == profile.sections.end()) return nullptr;
  auto foundKey = foundSection->second.find(LowerCase(TrimBlanks(key)));
  if (foundKey == foundSection->second.end()) return nullptr;
  return &foundKey->second;
}
