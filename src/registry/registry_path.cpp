// registry_path.cpp: splits a RegistryPath text into root handle, key path and value name.
#include "registry/registry_path.h"

#include "text/text_helpers.h"

namespace {

struct RootName {
  const char* name;
  StoreKey handle;
};

const RootName kRootNames[] = {
    {"HKEY_CLASSES_ROOT", kRootClassesRoot},       {"HKEY_CURRENT_USER", kRootCurrentUser},
    {"HKEY_LOCAL_MACHINE", kRootLocalMachine},     {"HKEY_USERS", kRootUsers},
    {"HKEY_PERFORMANCE_DATA", kRootPerformanceData}, {"HKEY_CURRENT_CONFIG", kRootCurrentConfig},
    {"HKEY_DYN_DATA", kRootDynData},
};

// Exact comparison on purpose: "hkey_local_machine" and "HKLM" are no root names.
StoreKey RootHandleOf(const std::string& name) {
  for (const RootName& root : kRootNames)
    if (name == root.name) return root.handle;
  return 0;
}

}  // namespace

RegistryPathParts SplitRegistryPath(const std::string& path) {
  RegistryPathParts parts;
  std::string::size_type first = path.find('\\');
  if (first == std::string::npos) return parts;
  std::string::size_type last = path.rfind('\\');
  parts.root = RootHandleOf(path.substr(0, first));
  if (last > first) parts.keyPath = path.substr(first + 1, last - first - 1);
  parts.valueName = path.substr(last + 1);
  return parts;
}

std::string KeyPathForm(const std::string& keyPath) { return WithTrailingBackslash(keyPath); }
