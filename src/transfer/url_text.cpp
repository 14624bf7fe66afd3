// url_text.cpp: the host and path parts of URL texts, and %XX escaping.
#include "transfer/url_text.h"

#include <cstring>

namespace {

std::string WithForwardSlashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// Host and path parts drop whatever precedes the first "://"; only
// UrlIsSecure looks at it.
std::string WithoutScheme(const std::string& text) {
  std::string::size_type marker = text.find("://");
  return marker == std::string::npos ? text : text.substr(marker + 3);
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

bool IsUnsafe(unsigned char c) {
  static const char kUnsafe[] = "<>\"#{}|\\^~[]'";
  return c <= 32 || c >= 127 || std::memchr(kUnsafe, c, sizeof kUnsafe - 1) != nullptr;
}

}  // namespace

std::string UrlHostPart(const std::string& url) {
  std::string text = WithForwardSlashes(url);
  if (text.empty() || text.back() != '/') text += '/';
  text = WithoutScheme(text);
  return text.substr(0, text.find('/'));
}

std::string UrlPathPart(const std::string& url) {
  std::string text = WithoutScheme(WithForwardSlashes(url));
  std::string::size_type slash = text.find('/');
  return slash == std::string::npos ? "/" : text.substr(slash);
}

std::string UrlEncode(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool escaped = IsUnsafe(c) || (c == '%' && !IsHexPair(text.substr(i + 1, 2)));
    if (escaped) {
      result += '%';
      result += kDigits[c >> 4];
      result += kDigits[c & 15];
    } else {
      result += static_cast<char>(c);
    }
  }
  return result;
}

std::string UrlDecode(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  std::string::size_type i = 0;
  while (i < text.size()) {
    if (text[i] == '%' && IsHexPair(text.substr(i + 1, 2))) {
      // The decoded character is never looked at again, so %2541 gives %41.
      result += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 3;
    } else {
      result += text[i];
      ++i;
    }
  }
  return result;
}

bool IsHexPair(const std::string& text) {
  return text.size() == 2 && IsHexDigit(text[0]) && IsHexDigit(text[1]);
}

bool UrlIsSecure(const std::string& url) {
  // The same text the host and path parts are cut from, so "https:\\host"
  // is as secure as the host part taken from it.
  std::string text = WithForwardSlashes(url);
  std::string::size_type marker = text.find("://");
  if (marker != 5) return false;
  static const char kScheme[] = "https";
  for (size_t i = 0; i < 5; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return false;
  }
  return true;
}
