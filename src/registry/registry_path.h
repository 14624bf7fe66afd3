// registry_path.h: splitting a RegistryPath text ROOT\key\...\ValueName.
#pragma once
#include <string>
#include "platform/registry_store.h"

struct RegistryPathParts {
  StoreKey root = 0;      // 0 when the root name is not one of the seven
  std::string keyPath;    // between the first and the last backslash
  std::string valueName;  // after the last backslash ("" is the default value)
};

// Splits a path. The root name compares case-sensitively. A text without a
// backslash gives root 0 and empty parts.
RegistryPathParts SplitRegistryPath(const std::string& path);
// The key-path form: the text with a backslash appended unless it ends with one.
std::string KeyPathForm(const std::string& keyPath);
