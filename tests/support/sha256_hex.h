// sha256_hex.h: the SHA-256 of some bytes as the catalogue's [SHA256] section writes it, for tests that pin files.
#pragma once
#include <string>

#include "platform/sha256.h"
#include "text/hex_text.h"

// The digest as 64 lower-case hexadecimal digits.
inline std::string DigestHex(const Sha256Digest& digest) { return HexText(digest.bytes, sizeof digest.bytes); }

// "" when the platform failed.
inline std::string Sha256Hex(const std::string& bytes) {
  Sha256 hash;
  hash.Add(bytes.data(), bytes.size());
  Sha256Digest digest;
  return hash.Finish(&digest) ? DigestHex(digest) : std::string();
}
