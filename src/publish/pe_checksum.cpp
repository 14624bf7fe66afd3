// pe_checksum.cpp: the standard PE checksum over an image in memory.
#include "publish/pe_checksum.h"

uint32_t PeChecksum(const std::string& image, size_t checkSumAt) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(image.data());
  // The field is read as zeros byte by byte: a hostile header may put it at an odd offset.
  auto byteAt = [&](size_t at) -> uint32_t {
    if (at >= image.size() || (at >= checkSumAt && at < checkSumAt + 4)) return 0;
    return bytes[at];
  };
  uint64_t sum = 0;
  for (size_t at = 0; at < image.size(); at += 2) {
    sum += byteAt(at) | byteAt(at + 1) << 8;
    // Folding as it goes keeps the sum within 17 bits.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}
