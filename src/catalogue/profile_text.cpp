// profile_text.cpp: parses profile (INI) texts line by line into hashed sections.
#include "catalogue/profile_text.h"

#include <cstring>

#include "text/text_helpers.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

unsigned char LowerByte(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// The part [first, last) of text without blanks at either end.
std::string NameOf(const char* first, const char* last) {
  while (first < last && IsBlank(*first)) ++first;
  while (last > first && IsBlank(last[-1])) --last;
  return std::string(first, last);
}

// Callers' names rarely carry blanks; only those need a trimmed copy.
template <typename Map>
typename Map::const_iterator FindName(const Map& map, const std::string& name) {
  if (name.empty() || (!IsBlank(name.front()) && !IsBlank(name.back()))) return map.find(name);
  return map.find(TrimBlanks(name));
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

size_t NoCaseHash::operator()(const std::string& name) const {
  // FNV-1a over the lower-cased bytes.
  size_t hash = static_cast<size_t>(14695981039346656037ull);
  for (char c : name) hash = (hash ^ LowerByte(c)) * static_cast<size_t>(1099511628211ull);
  return hash;
}

bool NoCaseEqual::operator()(const std::string& a, const std::string& b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerByte(a[i]) != LowerByte(b[i])) return false;
  return true;
}

ProfileText ParseProfileText(const std::string& text) {
  ProfileText profile;
  ProfileEntries* current = nullptr;  // null before any section and inside a repeated one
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
      auto added = profile.sections.emplace(NameOf(start + 1, close), ProfileEntries());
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
  auto foundSection = FindName(profile.sections, section);
  if (foundSection == profile.sections.end()) return nullptr;
  auto foundKey = FindName(foundSection->second, key);
  if (foundKey == foundSection->second.end()) return nullptr;
  return &foundKey->second;
}
