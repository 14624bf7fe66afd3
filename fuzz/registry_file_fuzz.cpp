// registry_file_fuzz.cpp: arbitrary bytes as a registry.dat; what is read writes back and reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/posix/registry_file_posix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  RegistryForest forest = NewRegistryForest();
  bool ours = ReadRegistryFileText(text, &forest);
  std::string written = RegistryFileText(forest);
  RegistryForest again = NewRegistryForest();
  if (!ReadRegistryFileText(written, &again)) abort();
  if (RegistryFileText(again) != written) abort();
  if (!ours && written != RegistryFileText(NewRegistryForest())) abort();
  return 0;
}
