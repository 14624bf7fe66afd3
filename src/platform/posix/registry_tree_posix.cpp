// registry_tree_posix.cpp: lookups and changes in the in-memory key tree.
#include "platform/posix/registry_tree_posix.h"

namespace {

// Holds named nodes with their values and lets a caller walk and change them one step at a time. A
// path is split into names, the walk goes from a root down through FindChild or EnsureChild, and
// the value functions then work on the node reached. Case-blind matching rests on FoldedName
// alone, which gives both the keys of the children map and the texts that value scans compare. The
// limits and the deleted flag in the header are not consulted here.
struct FreshValue {
  // An index into forest->roots, so 2 stands for the handle number 0x80000002.
  int root;
  const char* keyPath;
  const char* name;
  const char* text;
};

// What a new Wine prefix holds for the values the product reads (Wine writes
// the Windows folder in lower case; this world's is C:\Windows).
const FreshValue kFreshValues[] = {
    {2, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files"},
    {2, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", "C:\\Program Files\\Common Files"},
    {1, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Fonts", "C:\\Windows\\Fonts"},
    {3, ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Fonts",
     "C:\\Windows\\Fonts"},
};

// Bytes outside a to z pass unchanged, whatever the locale, so accented letters differ by case.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

RegistryForest NewRegistryForest() {
  RegistryForest forest;
  for (std::shared_ptr<RegistryNode>& root : forest.roots) root = std::make_shared<RegistryNode>();
  return forest;
}

void AddFreshInstallValues(RegistryForest* forest) {
  const uint32_t kRegSzType = 1;
  for (const FreshValue& fresh : kFreshValues) {
    std::vector<std::string> names;
    SplitSubKeyPath(fresh.keyPath, &names);
    std::shared_ptr<RegistryNode> node = forest->roots[fresh.root];
    for (const std::string& name : names) node = EnsureChild(node.get(), name);
    // Data is counted bytes, so the closing NUL must be added by hand: C:\Windows\Fonts has 16
    // characters and is stored as 17 bytes.
    PutValue(node.get(), fresh.name, kRegSzType, std::string(fresh.text) + '\0');
  }
}

std::string FoldedName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = UpperAscii(c);
  return folded;
}

bool SplitSubKeyPath(const std::string& path, std::vector<std::string>* names) {
  names->clear();
  if (!path.empty() && path[0] == '\\') return false;
  std::string::size_type start = 0;
  while (start <= path.size()) {
    std::string::size_type end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) names->push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

// The result points into the node's vector, so adding or removing a value can leave it dangling.
StoredValue* FindValue(RegistryNode* node, const std::string& name) {
  std::string folded = FoldedName(name);
  for (StoredValue& value : node->values)
    if (FoldedName(value.name) == folded) return &value;
  return nullptr;
}

void PutValue(RegistryNode* node, const std::string& name, uint32_t type, const std::string& data) {
  StoredValue* value = FindValue(node, name);
  if (!value) {
    node->values.push_back(StoredValue());
    value = &node->values.back();
    value->name = name;
  }
  value->type = type;
  value->data = data;
}

bool RemoveValue(RegistryNode* node, const std::string& name) {
  std::string folded = FoldedName(name);
  for (std::vector<StoredValue>::iterator it = node->values.begin(); it != node->values.end(); ++it) {
    if (FoldedName(it->name) == folded) {
      // Returning at once is enough, since PutValue adds a name only when no match exists; it also
      // avoids using the iterator that erase invalidated.
      node->values.erase(it);
      return true;
    }
  }
  return false;
}

std::shared_ptr<RegistryNode> FindChild(const RegistryNode& node, const std::string& name) {
  std::map<std::string, std::shared_ptr<RegistryNode>>::const_iterator found = node.children.find(FoldedName(name));
  return found == node.children.end() ? nullptr : found->second;
}

std::shared_ptr<RegistryNode> EnsureChild(RegistryNode* node, const std::string& name) {
  // This is a reference to the map's own slot, which [] creates empty when missing, so assigning
  // to child also links the new node into its parent.
  std::shared_ptr<RegistryNode>& child = node->children[FoldedName(name)];
  if (!child) {
    child = std::make_shared<RegistryNode>();
    child->name = name;
    child->depth = node->depth + 1;
  }
  return child;
}
