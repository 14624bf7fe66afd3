// text_helpers.cpp: trimming, ASCII case and prefix tests on single-byte texts.
#include "text/text_helpers.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Bytes outside A to Z, including those above 127, pass through unchanged whatever the locale.
char LowerOf(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The second scan stops at first, so a text made up entirely of stripped characters gives an empty
// result and never reads before its start.
template <typename Strip>
std::string TrimWhere(const std::string& text, Strip strip) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && strip(text[first])) ++first;
  while (last > first && strip(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

std::string TrimBlanks(const std::string& text) { return TrimWhere(text, IsBlank); }

std::string TrimSpaces(const std::string& text) {
  return TrimWhere(text, [](char c) { return c == ' '; });
}

std::string LowerCase(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = LowerOf(c);
  return result;
}

std::string UpperCase(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = UpperOf(c);
  return result;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  // Equal lengths are required first, which also keeps b[i] in range below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerOf(a[i]) != LowerOf(b[i])) return false;
  return true;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // An empty prefix matches any text.
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string WithLeadingSlash(const std::string& text) { return StartsWith(text, "/") ? text : "/" + text; }

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The size test must come first; without it the subtraction would wrap for a suffix longer than
  // the text.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string WithTrailingBackslash(const std::string& text) {
  // An empty text has no trailing backslash and becomes a single one.
  return EndsWith(text, "\\") ? text : text + "\\";
}
