// sha256_hex.h: the SHA-256 of some bytes as the catalogue's [SHA256] section writes it, for tests that pin files.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sha256.h"

// The digest as 64 lower-case hexadecimal digits.
inline std::string DigestHex(const Sha256Digest& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : digest.bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// "" when the platform failed.
inline std::string Sha256Hex(const std::string& bytes) {
  Sha256 hash;
  hash.Add(bytes.data(), bytes.size());
  Sha256Digest digest;
  return hash.Finish(&digest) ? DigestHex(digest) : std::string();
}
