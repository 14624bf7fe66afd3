// unique_file_name.cpp: numbered names stem[0].ext, stem[1].ext, ... until one is free.
#include "app/unique_file_name.h"

#include <cstdint>

#include "files/file_helpers.h"

std::string UniqueFileName(const std::string& stem, const std::string& extension) {
  // Every taken name is an existing file, and there are finitely many, so the
  // search ends; the counter is wide enough never to wrap in practice.
  for (uint64_t n = 0;; ++n) {
    std::string name = stem + "[" + std::to_string(n) + "]" + extension;
    if (!FileExists(name)) return name;
  }
}
