// profile_text.cpp: parses profile (INI) texts line by line into hashed sections.
#include "catalogue/profile_text.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

unsigned char LowerByte(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Narrows [first, last) to the text before any NUL, without blanks at either
// end: a platform text ends at NUL, so nothing after one can be seen.
void TrimAtNulAndBlanks(const char** first, const char** last) {
  const void* nul = std::memchr(*first, '\0', static_cast<size_t>(*last - *first));
  if (nul) *last = static_cast<const char*>(nul);
  while (*first < *last && IsBlank(**first)) ++*first;
  while (*last > *first && IsBlank((*last)[-1])) --*last;
}

std::string TextOf(const char* first, const char* last) {
  TrimAtNulAndBlanks(&first, &last);
  return std::string(first, last);
}

// Callers' names rarely carry blanks or NULs; only those need a cut copy.
template <typename Map>
typename Map::const_iterator FindName(const Map& map, const std::string& name) {
  const char* first = name.data();
  const char* last = first + name.size();
  TrimAtNulAndBlanks(&first, &last);
  if (first == name.data() && last == first + name.size()) return map.find(name);
  return map.find(std::string(first, last));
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
  const char* at = text.data();
  const char* end = at + text.size();
  // Editors that save UTF-8 put a byte order mark first; the platform's reader skips it.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at += 3;
  // Lines before the first section line form a section without a name, as on
  // the platform, so that a later "[]" is a repeat.
  ProfileEntries* current = &profile.sections[std::string()];
  while (at < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
    const char* next = lineEnd ? lineEnd + 1 : end;
    if (!lineEnd) lineEnd = end;
    if (lineEnd > at && lineEnd[-1] == '\r') --lineEnd;

    const char* start = at;
    while (start < lineEnd && IsBlank(*start)) ++start;
    const char* close = nullptr;
    if (start < lineEnd && *start == '[') {
      // The name runs to the line's last "]", as the platform reads "[a]b]" as a]b.
      for (const char* c = lineEnd - 1; c > start; --c) {
        if (*c == ']') {
          close = c;
          break;
        }
      }
    }
    if (close) {
      auto added = profile.sections.emplace(TextOf(start + 1, close), ProfileEntries());
      current = added.second ? &added.first->second : nullptr;
    } else if (current) {
      const char* equals = static_cast<const char*>(std::memchr(start, '=', static_cast<size_t>(lineEnd - start)));
      if (equals) {
        std::string key = TextOf(start, equals);
        if (current->find(key) == current->end()) current->emplace(std::move(key), TextOf(equals + 1, lineEnd));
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
