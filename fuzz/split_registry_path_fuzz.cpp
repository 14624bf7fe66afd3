// split_registry_path_fuzz.cpp: arbitrary bytes as a RegistryPath, split and read from a small store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/posix/posix_world.h"
#include "registry/registry_ops.h"
#include "registry/registry_path.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* temp = std::getenv("TMPDIR");
  SetWorldRoot(std::string(temp && *temp ? temp : "/tmp") + "/darovad-registry-fuzz-world");
  // A few keys and values of every kind for the reads to find.
  const std::string key = "HKEY_CURRENT_USER\\Software\\Fuzz\\";
  CreateRegValue(key + "Sub\\Deeper", "default");
  SetRegValue(key + "Text", "text");
  SetRegValue(key + "Word", 7, kRegDword);
  SetRegValue(key + "List", std::string("a\0b\0", 4), kRegMultiSz);
  SetRegValue(key + "Raw", "", kRegBinary);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path(reinterpret_cast<const char*>(data), size);
  RegistryPathParts parts = SplitRegistryPath(path);
  std::string::size_type first = path.find('\\');
  if (first == std::string::npos) {
    if (parts.root != 0 || !parts.keyPath.empty() || !parts.valueName.empty()) abort();
  } else {
    // The parts are the text between the first and the last backslash and after the last.
    if (parts.valueName != path.substr(path.rfind('\\') + 1)) abort();
    if (path.compare(first + 1, parts.keyPath.size(), parts.keyPath) != 0) abort();
    if (parts.root != 0 && (parts.root < kRootClassesRoot || parts.root > kRootDynData)) abort();
  }
  RegValue value = GetRegValue(path, RegValue("default"));
  if (value.IsNone()) abort();  // a default was given
  EnumRegKey(path, 0);
  EnumRegValue(path, 0);
  return 0;
}
