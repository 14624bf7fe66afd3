// pe_checksum.cpp: the standard PE checksum over an image in memory.
#include "publish/pe_checksum.h"

uint32_t PeChecksum(const std::string& image, size_t checkSumAt) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(image.data());
  size_t size = image.size();
  // A plain sum first, folded once at the end: folding as one goes gives the
  // same one's-complement value, and an exact sum lets the field be taken out.
  uint64_t sum = 0;
  for (size_t at = 0; at + 1 < size; at += 2) sum += bytes[at] | uint32_t(bytes[at + 1]) << 8;
  if (size % 2) sum += bytes[size - 1];
  // Byte by byte, for a hostile header may put the field at an odd offset.
  for (size_t at = checkSumAt; at < checkSumAt + 4 && at < size; ++at) sum -= uint64_t(bytes[at]) << (8 * (at % 2));
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + size);
}
