// le_bytes.h: little-endian numbers read from and appended to byte strings, for the resource formats the tool makes and reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The number of `bytes` bytes (at most 4) at `at`; the caller has checked that they lie inside.
inline uint32_t LeAt(const std::string& b, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
  return value;
}

inline void AppendLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// Zeros up to the next multiple of four, as resource blocks align their parts.
inline void AlignToFour(std::string* out) {
  while (out->size() % 4 != 0) out->push_back('\0');
}
