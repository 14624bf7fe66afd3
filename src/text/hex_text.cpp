// hex_text.cpp: bytes as hexadecimal digits and back.
#include "text/hex_text.h"

#include <vector>

namespace {

// The -1 lies outside 0 to 15, so ReadHexText can tell a bad character from the digit 0.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string HexText(const uint8_t* bytes, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

bool ReadHexText(const std::string& text, uint8_t* bytes, size_t size) {
  // The parity test is needed because halving rounds down: five characters would otherwise pass
  // for two bytes.
  if (text.size() / 2 != size || text.size() % 2 != 0) return false;
  // Digits go into a separate buffer first, so a bad one near the end leaves the caller's bytes
  // untouched.
  std::vector<uint8_t> read(size);
  for (size_t i = 0; i < size; ++i) {
    int high = DigitValue(text[2 * i]);
    int low = DigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    read[i] = static_cast<uint8_t>(high * 16 + low);
  }
  for (size_t i = 0; i < size; ++i) bytes[i] = read[i];
  return true;
}
