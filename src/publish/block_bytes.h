// block_bytes.h: little-endian numbers appended to a block of bytes, and the four-byte alignment of resource blocks (little_endian.h reads them).
#pragma once
#include <cstdint>
#include <string>

inline void AppendLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// Zeros up to the next multiple of four, as resource blocks align their parts.
inline void AlignToFour(std::string* out) {
  while (out->size() % 4 != 0) out->push_back('\0');
}
