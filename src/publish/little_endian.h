// little_endian.h: reading and writing the little-endian numbers of binary formats held in a text of bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The callers check that the bytes lie inside the text.
inline uint32_t GetLe16(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

inline uint32_t GetLe32(const std::string& bytes, size_t at) { return GetLe16(bytes, at) | GetLe16(bytes, at + 2) << 16; }

inline void PutLe16(std::string* bytes, size_t at, uint32_t value) {
  (*bytes)[at] = static_cast<char>(value & 0xFF);
  (*bytes)[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void PutLe32(std::string* bytes, size_t at, uint32_t value) {
  PutLe16(bytes, at, value & 0xFFFF);
  PutLe16(bytes, at + 2, value >> 16);
}
