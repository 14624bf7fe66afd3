// registry_key_tree.cpp: keys tested for existence and emptiness, and removed whole, subkeys first.
#include "registry/registry_key_tree.h"

#include "platform/registry_store.h"
#include "registry/registry_ops.h"
#include "registry/registry_path.h"
#include "text/text_helpers.h"

namespace {

const int kDeepestTree = 32;
const int kMostKeys = 10000;

bool DeleteBelow(const std::string& keyPath, int depth, int* budget) {
  if (depth > kDeepestTree) return false;
  const std::string key = KeyPathForm(keyPath);
  for (;;) {
    const std::string child = EnumRegKey(key, 0);
    if (child.empty()) return true;
    if (--*budget < 0 || !DeleteBelow(key + child + "\\", depth + 1, budget)) return false;
    DeleteRegKey(key + child + "\\");
    // A subkey that stays (no right to delete it) would be found again for good.
    if (EnumRegKey(key, 0) == child) return false;
  }
}

// A hive's root, or "Software" itself, holds every program's keys: never one tree to remove.
bool WholeTreeMayGo(const std::string& keyPath) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  std::string below = parts.keyPath;
  while (!below.empty() && below.back() == '\\') below.pop_back();
  if (parts.root == 0 || below.empty()) return false;
  return !EqualNoCase(below, "Software") && !EqualNoCase(below, "Software\\Wow6432Node");
}

}  // namespace

bool RegKeyExists(const std::string& keyPath) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  if (parts.root == 0) return false;
  StoreKeyOwner key;
  return StoreOpenKey(parts.root, parts.keyPath, kKeyQueryValue, key.out()) == 0;
}

bool DeleteRegKeyTree(const std::string& keyPath) {
  if (!WholeTreeMayGo(keyPath)) return false;
  int budget = kMostKeys;
  DeleteBelow(keyPath, 0, &budget);
  DeleteRegKey(keyPath);
  return !RegKeyExists(keyPath);
}

bool RegKeyEmpty(const std::string& keyPath) {
  const std::string key = KeyPathForm(keyPath);
  if (!RegKeyExists(key)) return true;
  // The default value has the empty name, which enumerates as "" too.
  return EnumRegKey(key, 0).empty() && EnumRegValue(key, 0).empty() && GetRegValue(key).IsNone();
}
