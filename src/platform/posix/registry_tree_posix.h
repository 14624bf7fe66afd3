// registry_tree_posix.h: the in-memory key tree behind the posix registry store.
//
// Names keep the case they were first written with and are found without
// regard to (ASCII) case. Values stay in the order they were first written;
// subkeys are kept sorted by their upper-cased names, the order in which
// Windows enumerates them.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct StoredValue {
  std::string name;
  uint32_t type = 0;
  std::string data;
};

struct RegistryNode {
  std::string name;
  int depth = 0;  // 0 for a root
  bool deleted = false;
  std::vector<StoredValue> values;
  std::map<std::string, std::shared_ptr<RegistryNode>> children;  // by FoldedName
};

// Limits of the Windows registry, kept so that both stores refuse the same things.
const size_t kMaxKeyNameLength = 255;
const size_t kMaxValueNameLength = 16383;
const int kMaxKeyDepth = 512;

// The seven roots, by handle number less 0x80000000.
const int kRootCount = 7;
struct RegistryForest {
  std::shared_ptr<RegistryNode> roots[kRootCount];
};

// A forest whose seven roots are empty.
RegistryForest NewRegistryForest();
// Adds the values a new Windows installation has, of those the product reads.
void AddFreshInstallValues(RegistryForest* forest);

std::string FoldedName(const std::string& name);
// The names of a subkey path; doubled and trailing backslashes are skipped.
// False when the path starts with a backslash.
bool SplitSubKeyPath(const std::string& path, std::vector<std::string>* names);

StoredValue* FindValue(RegistryNode* node, const std::string& name);
// Writes the value; an existing one keeps its name's case and its place.
void PutValue(RegistryNode* node, const std::string& name, uint32_t type, const std::string& data);
bool RemoveValue(RegistryNode* node, const std::string& name);
std::shared_ptr<RegistryNode> FindChild(const RegistryNode& node, const std::string& name);
// The child named so, created when missing.
std::shared_ptr<RegistryNode> EnsureChild(RegistryNode* node, const std::string& name);
