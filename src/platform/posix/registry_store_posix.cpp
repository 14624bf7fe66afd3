// registry_store_posix.cpp: the registry store of the posix world, an in-memory
// tree with Windows' handle, access and error rules, saved to <root>/registry.dat.
#include "platform/registry_store.h"

#include <cstring>
#include <iterator>

#include "platform/posix/host_files_posix.h"
#include "platform/posix/posix_world.h"
#include "platform/posix/posix_world_internal.h"
#include "platform/posix/registry_file_posix.h"
#include "platform/posix/registry_store_posix.h"
#include "platform/posix/registry_tree_posix.h"

namespace {

// Keeps the registry in memory and serves it through numbered keys, which are either fixed roots
// or handles from a table. Calls that work on a key, apart from closing, go through Resolve, which
// loads the store on first use, finds the tree node and checks the rights. A call that changes the
// tree then writes the whole forest to disk before it returns. All of them share the single Store,
// and results are error codes with 0 for success.
const StoreKey kFirstRoot = kRootClassesRoot;
const uint32_t kAllAccess = 0xF003F;
const StoreKey kFirstHandle = 0x1000;

// The handle shares ownership of its node, so the node outlives its removal from the tree. The
// rights are settled when the handle is made.
struct OpenKey {
  std::shared_ptr<RegistryNode> node;
  uint32_t access = 0;
};

struct Store {
  bool loaded = false;
  std::string root;
  RegistryForest forest = NewRegistryForest();
  std::map<StoreKey, OpenKey> handles;
  StoreKey nextHandle = kFirstHandle;
};

Store& TheStore() {
  static Store store;
  return store;
}

void EnsureLoaded() {
  if (TheStore().loaded) return;
  const std::string& root = WorldRoot();  // may load the registry itself
  // Asked again because a second load would replace the forest and drop every handle.
  if (!TheStore().loaded) LoadWorldRegistry(root);
}

// The roots are consecutive numbers, so key - kFirstRoot is the index into forest.roots.
bool IsRoot(StoreKey key) { return key >= kFirstRoot && key < kFirstRoot + kRootCount; }

bool IsTextType(uint32_t type) { return type == 1 || type == 2 || type == 7; }

// Every change is saved at once; the rename makes the new file appear whole.
void Save() {
  Store& store = TheStore();
  // No world has been loaded yet, so there is no folder to write to.
  if (store.root.empty()) return;
  std::string path = store.root + "/registry.dat";
  std::string temporary = path + ".new";
  std::string text = RegistryFileText(store.forest);
  // The text goes to the ".new" file first, so a failed write leaves the old registry.dat as it
  // was.
  if (HostWriteWholeFile(temporary, text))
    HostRename(temporary, path);
  else
    HostUnlink(temporary);
}

// The node behind a handle, checked for the access the call needs.
long Resolve(StoreKey key, uint32_t need, std::shared_ptr<RegistryNode>* node, uint32_t* access = nullptr) {
  // Must come before any lookup, since loading replaces the forest and clears the handles.
  EnsureLoaded();
  Store& store = TheStore();
  if (IsRoot(key)) {
    // Wine's numbers: no performance data, and an empty, fixed tree for dynamic data.
    if (key == kRootPerformanceData) return kStoreInvalidHandle;
    *node = store.forest.roots[key - kFirstRoot];
    if (access) *access = key == kRootDynData ? kKeyQueryValue | kKeyEnumerateSubKeys : kAllAccess;
    if (key == kRootDynData && (need & ~(kKeyQueryValue | kKeyEnumerateSubKeys))) return kStoreAccessDenied;
    return 0;
  }
  std::map<StoreKey, OpenKey>::iterator found = store.handles.find(key);
  if (found == store.handles.end()) return kStoreInvalidHandle;
  // Every needed bit must be there. A need of 0 passes with any open handle. This test precedes
  // the deleted one, so a handle without the right gets access denied even for a deleted key.
  if ((found->second.access & need) != need) return kStoreAccessDenied;
  if (found->second.node->deleted) return kStoreKeyDeleted;
  *node = found->second.node;
  if (access) *access = found->second.access;
  return 0;
}

// Generic rights stand for the key rights Windows maps them to.
uint32_t KeyRightsOf(uint32_t access) {
  const uint32_t kGenericRead = 0x80000000u, kGenericWrite = 0x40000000u, kGenericExecute = 0x20000000u;
  const uint32_t kGenericAll = 0x10000000u, kMaximumAllowed = 0x02000000u;
  // The generic bits lie above the low 24, so the mask drops them and the lines below add what
  // they stand for: 0x80000000 starts as 0 and ends as the query and enumerate rights.
  uint32_t rights = access & 0x00FFFFFFu & ~kMaximumAllowed;
  if (access & (kGenericAll | kMaximumAllowed)) rights |= kAllAccess;
  if (access & (kGenericRead | kGenericExecute)) rights |= kKeyQueryValue | kKeyEnumerateSubKeys;
  if (access & kGenericWrite) rights |= kKeySetValue | kKeyCreateSubKey;
  return rights;
}

StoreKey NewHandle(const std::shared_ptr<RegistryNode>& node, uint32_t access) {
  Store& store = TheStore();
  access = KeyRightsOf(access);
  // Nothing is ever made under the dynamic-data root, so every handle to it is that root.
  if (node == store.forest.roots[kRootDynData - kFirstRoot]) access &= kKeyQueryValue | kKeyEnumerateSubKeys;
  StoreKey handle = store.nextHandle;
  // Handles run 0x1000, 0x1004, 0x1008 and so on; closing one does not bring its number back.
  store.nextHandle += 4;
  store.handles[handle].node = node;
  store.handles[handle].access = access;
  return handle;
}

// The advapi32 functions see names only up to a NUL.
std::string UpToNul(const std::string& text) { return text.substr(0, text.find('\0')); }

// Checks the whole path before the tree is walked, so a bad name is reported ahead of a missing
// key and nothing has changed by then.
long NamesOf(const std::string& subKey, std::vector<std::string>* names) {
  if (!SplitSubKeyPath(UpToNul(subKey), names)) return kStoreBadPathname;
  for (const std::string& name : *names)
    if (name.size() > kMaxKeyNameLength) return kStoreInvalidParameter;
  return 0;
}

long EnumName(const std::string& name, char* buffer, uint32_t* bufferSize) {
  if (!buffer || !bufferSize) return kStoreInvalidParameter;
  // The size counts the NUL on the way in but not on the way out: "abc" needs 4 and gives back 3.
  // When the buffer is too small, both it and the size stay untouched.
  if (*bufferSize < name.size() + 1) return kStoreMoreData;
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size()] = '\0';
  *bufferSize = static_cast<uint32_t>(name.size());
  return 0;
}

}  // namespace

void LoadWorldRegistry(const std::string& root) {
  Store& store = TheStore();
  store.loaded = true;
  store.root = root;
  // Old handles point into the former forest. nextHandle is not reset, so a number from the old
  // world does not match a key opened in the new one.
  store.handles.clear();
  store.forest = NewRegistryForest();
  std::string text;
  if (HostReadWholeFile(root + "/registry.dat", &text)) {
    // A file with the right header is kept even if it broke off early; the fresh values are not
    // mixed in.
    if (ReadRegistryFileText(text, &store.forest)) return;
    store.forest = NewRegistryForest();  // not ours at all: start as a new installation
  }
  AddFreshInstallValues(&store.forest);
}

// Counts handles not yet closed, including those whose key has been deleted.
size_t OpenStoreKeyCount() { return TheStore().handles.size(); }

long StoreOpenKey(StoreKey key, const std::string& subKey, uint32_t access, StoreKey* result) {
  if (!result) return kStoreInvalidParameter;
  *result = 0;
  std::shared_ptr<RegistryNode> node;
  // Opening asks no right of the parent handle; the new handle gets its own from access. An empty
  // subKey on a handle gives a second handle to the same key.
  if (long error = Resolve(key, 0, &node)) return error;
  std::vector<std::string> names;
  if (long error = NamesOf(subKey, &names)) return error;
  if (names.empty() && IsRoot(key)) {
    *result = key;  // as Windows does: a root opened as itself
    return 0;
  }
  for (const std::string& name : names) {
    node = FindChild(*node, name);
    if (!node) return kStoreFileNotFound;
  }
  *result = NewHandle(node, access);
  return 0;
}

long StoreCreateKey(StoreKey key, const std::string& subKey, uint32_t access, StoreKey* result) {
  if (!result) return kStoreInvalidParameter;
  *result = 0;
  std::shared_ptr<RegistryNode> node;
  uint32_t parentAccess = 0;
  if (long error = Resolve(key, 0, &node, &parentAccess)) return error;
  std::vector<std::string> names;
  if (long error = NamesOf(subKey, &names)) return error;
  size_t existing = 0;
  // A walk that changes nothing, to learn whether a key must be made. For "A\B\C" with only A
  // present, existing stops at 1, below 3, so creates is true.
  for (std::shared_ptr<RegistryNode> walk = node; existing < names.size(); ++existing) {
    walk = FindChild(*walk, names[existing]);
    if (!walk) break;
  }
  bool creates = existing < names.size();
  if (creates) {
    // The right matters only when something is made; a path that exists in full is simply opened.
    if (!(parentAccess & kKeyCreateSubKey)) return kStoreAccessDenied;
    // Tested before the first EnsureChild, so a path that is too deep leaves no half-made keys.
    if (node->depth + static_cast<int>(names.size()) > kMaxKeyDepth) return kStoreInvalidParameter;
  }
  for (const std::string& name : names) node = EnsureChild(node.get(), name);
  if (creates) Save();
  *result = NewHandle(node, access);
  return 0;
}

long StoreQueryValue(StoreKey key, const std::string& name, uint32_t* type, unsigned char* data,
                     uint32_t* size) {
  std::shared_ptr<RegistryNode> node;
  if (long error = Resolve(key, kKeyQueryValue, &node)) return error;
  const StoredValue* value = FindValue(node.get(), UpToNul(name));
  if (!value) return kStoreFileNotFound;
  // Like advapi32's ANSI reader, a text stored without its NUL is given one.
  bool addNul = IsTextType(value->type) && !value->data.empty() && value->data.back() != '\0';
  // A text stored as the 3 bytes "abc" needs 4; the same bytes under a type that is not text need
  // 3.
  uint32_t needed = static_cast<uint32_t>(value->data.size() + (addNul ? 1 : 0));
  if (type) *type = value->type;
  // Without a size the caller may ask for the type alone, but a data buffer of unknown length is
  // refused.
  if (!size) return data ? kStoreInvalidParameter : 0;
  if (data) {
    // The caller learns the size to retry with. Null data skips this and gets the size with
    // success.
    if (*size < needed) {
      *size = needed;
      return kStoreMoreData;
    }
    if (!value->data.empty()) std::memcpy(data, value->data.data(), value->data.size());
    if (addNul) data[value->data.size()] = 0;
  }
  *size = needed;
  return 0;
}

long StoreSetValue(StoreKey key, const std::string& name, uint32_t type, const unsigned char* data,
                   uint32_t size) {
  std::shared_ptr<RegistryNode> node;
  if (long error = Resolve(key, kKeySetValue, &node)) return error;
  std::string valueName = UpToNul(name);
  if (valueName.size() > kMaxValueNameLength || (!data && size)) return kStoreInvalidParameter;
  // Building from pointer and length keeps NULs inside the data; with size 0 the pointer, which
  // may be null, is not read.
  PutValue(node.get(), valueName, type, size ? std::string(reinterpret_cast<const char*>(data), size) : "");
  Save();
  return 0;
}

long StoreDeleteValue(StoreKey key, const std::string& name) {
  std::shared_ptr<RegistryNode> node;
  if (long error = Resolve(key, kKeySetValue, &node)) return error;
  if (!RemoveValue(node.get(), UpToNul(name))) return kStoreFileNotFound;
  Save();
  return 0;
}

long StoreDeleteKey(StoreKey key, const std::string& subKey) {
  std::shared_ptr<RegistryNode> parent;
  if (long error = Resolve(key, 0, &parent)) return error;
  std::vector<std::string> names;
  if (long error = NamesOf(subKey, &names)) return error;
  // A key cannot delete itself through its own handle, nor can a root go.
  if (names.empty()) return kStoreAccessDenied;
  // Stops one name early, so parent ends as the key that holds the target: "A\B\C" walks A and B.
  // A single name skips the loop.
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    parent = FindChild(*parent, names[i]);
    if (!parent) return kStoreFileNotFound;
  }
  std::shared_ptr<RegistryNode> target = FindChild(*parent, names.back());
  if (!target) return kStoreFileNotFound;
  // Windows NT (and Wine) refuse to delete a key that still has subkeys.
  if (!target->children.empty()) return kStoreAccessDenied;
  // Handles still open on the key share this node, and the mark makes Resolve answer
  // kStoreKeyDeleted for them.
  target->deleted = true;
  // The children are looked up by folded name, so the case the caller wrote does not matter.
  parent->children.erase(FoldedName(names.back()));
  Save();
  return 0;
}

long StoreEnumValue(StoreKey key, uint32_t index, char* name, uint32_t* nameSize) {
  std::shared_ptr<RegistryNode> node;
  if (long error = Resolve(key, kKeyQueryValue, &node)) return error;
  if (index >= node->values.size()) return kStoreNoMoreItems;
  return EnumName(node->values[index].name, name, nameSize);
}

long StoreEnumKey(StoreKey key, uint32_t index, char* name, uint32_t* nameSize) {
  std::shared_ptr<RegistryNode> node;
  if (long error = Resolve(key, kKeyEnumerateSubKeys, &node)) return error;
  if (index >= node->children.size()) return kStoreNoMoreItems;
  std::map<std::string, std::shared_ptr<RegistryNode>>::const_iterator child = node->children.begin();
  // Map iterators move one step at a time. The order is that of the map's keys, so adding or
  // deleting a subkey can shift the indexes after it.
  std::advance(child, index);
  return EnumName(child->second->name, name, nameSize);
}

// Closing a root succeeds and does nothing. A handle closed twice gives kStoreInvalidHandle the
// second time, as erase then finds no entry.
long StoreCloseKey(StoreKey key) {
  if (IsRoot(key)) return 0;
  return TheStore().handles.erase(key) ? 0 : kStoreInvalidHandle;
}
