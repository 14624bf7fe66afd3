// hex_text.h: bytes as hexadecimal digits and back, for digests, keys and signatures written as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Two lower-case digits per byte.
std::string HexText(const uint8_t* bytes, size_t size);

// Reads exactly 2 * size digits (either case) into bytes; false, with bytes
// left as they were, for any other length or character.
bool ReadHexText(const std::string& text, uint8_t* bytes, size_t size);
