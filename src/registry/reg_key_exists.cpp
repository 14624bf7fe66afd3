// reg_key_exists.cpp: a registry key opened for reading and closed again, to learn whether it stands.
#include "registry/reg_key_exists.h"

#include "platform/registry_store.h"
#include "registry/registry_path.h"

bool RegKeyExists(const std::string& keyPath) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  if (parts.root == 0) return false;
  StoreKeyOwner key;
  return StoreOpenKey(parts.root, parts.keyPath, kKeyQueryValue, key.out()) == 0;
}
