// pe_version_fuzz.cpp: any bytes through the native PE version reader; it must stay in bounds and answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/posix/pe_version_posix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string image(reinterpret_cast<const char*>(data), size);
  std::string fixed = PeFixedFileInfoOfBytes(image);
  if (fixed.size() > 52) __builtin_trap();
  return 0;
}
