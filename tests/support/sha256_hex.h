// sha256_hex.h: the SHA-256 of some bytes as the catalogue's [SHA256] section writes it, for tests that pin files.
#pragma once
#include <string>

#include "platform/sha256.h"

inline std::string Sha256Hex(const std::string& bytes) {
  Sha256 hash;
  hash.Add(bytes.data(), bytes.size());
  Sha256Digest digest;
  if (!hash.Finish(&digest)) return "";
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : digest.bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}
