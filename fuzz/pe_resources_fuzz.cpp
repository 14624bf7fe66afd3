// pe_resources_fuzz.cpp: any bytes through the PE resource reader; what it reads, written into the same image, reads back the same and writes the same bytes again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "publish/pe_resources.h"

namespace {

bool Before(const PeResource& a, const PeResource& b) {
  return std::tie(a.type.text, a.type.id, a.name.text, a.name.id, a.language) <
         std::tie(b.type.text, b.type.id, b.name.text, b.name.id, b.language);
}

bool Same(const PeResource& a, const PeResource& b) {
  return !Before(a, b) && !Before(b, a) && a.codePage == b.codePage && a.data == b.data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string image(reinterpret_cast<const char*>(data), size);
  std::vector<PeResource> read;
  std::string why;
  if (!ReadPeResources(image, &read, &why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  std::string written;
  if (!WritePeResources(image, read, &written, &why)) return 0;
  std::vector<PeResource> again;
  if (!ReadPeResources(written, &again, &why)) __builtin_trap();
  // The section lists them in its own order; as sets they are the same.
  std::vector<PeResource> a = read, b = again;
  std::sort(a.begin(), a.end(), Before);
  std::sort(b.begin(), b.end(), Before);
  if (a.size() != b.size() || !std::equal(a.begin(), a.end(), b.begin(), Same)) __builtin_trap();
  std::string rewritten;
  if (!WritePeResources(written, again, &rewritten, &why) || rewritten != written) __builtin_trap();
  return 0;
}
