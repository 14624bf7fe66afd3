// pe_checksum.h: the optional header's CheckSum of a PE image, as the loader checks it for drivers and system DLLs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The 16-bit one's-complement sum of the image's words, the CheckSum field
// (the four bytes at checkSumAt) counted as zero, plus the image's length.
uint32_t PeChecksum(const std::string& image, size_t checkSumAt);
