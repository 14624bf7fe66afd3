// registry_store.h: the nine store operations that the registry module stands on.
//
// win32/ is advapi32; posix/ is an in-memory tree with the same root names,
// types and byte forms, saved atomically to a file under the world's root.
// Every call returns 0 on success and a nonzero platform error code otherwise,
// exactly as the advapi32 functions do. Key and value names compare without
// regard to letter case. Texts are single-byte (ANSI).
#pragma once
#include <cstdint>
#include <string>

// A key handle. 0 is no key; the predefined roots are their handle numbers.
typedef uintptr_t StoreKey;
const StoreKey kRootClassesRoot = 0x80000000u;
const StoreKey kRootCurrentUser = 0x80000001u;
const StoreKey kRootLocalMachine = 0x80000002u;
const StoreKey kRootUsers = 0x80000003u;
const StoreKey kRootPerformanceData = 0x80000004u;
const StoreKey kRootCurrentConfig = 0x80000005u;
const StoreKey kRootDynData = 0x80000006u;

// Access rights.
const uint32_t kKeyQueryValue = 1;
const uint32_t kKeySetValue = 2;
const uint32_t kKeyCreateSubKey = 4;
const uint32_t kKeyEnumerateSubKeys = 8;

// Error codes the posix store gives (the platform's numbers).
const long kStoreFileNotFound = 2;
const long kStoreAccessDenied = 5;  // also: deleting a key that has subkeys
const long kStoreInvalidHandle = 6;
const long kStoreInvalidParameter = 87;
const long kStoreBadPathname = 161;  // a subkey path that starts with a backslash
const long kStoreMoreData = 234;
const long kStoreNoMoreItems = 259;
const long kStoreKeyDeleted = 1018;  // the handle's key was deleted after it was opened

// Subkey paths are names joined by backslashes; doubled and trailing
// backslashes are ignored. On failure *result is set to 0.
// Opens subKey under key ("" opens key itself anew; a root is given back as itself).
long StoreOpenKey(StoreKey key, const std::string& subKey, uint32_t access, StoreKey* result);
// Creates or opens subKey and every missing key above it, non-volatile.
long StoreCreateKey(StoreKey key, const std::string& subKey, uint32_t access, StoreKey* result);
// With data null: gives the value's type and data size. Otherwise reads the
// data into a buffer of *size bytes and sets *size to the bytes given;
// kStoreMoreData (and the size needed) when the buffer is too small.
long StoreQueryValue(StoreKey key, const std::string& name, uint32_t* type,
                     unsigned char* data, uint32_t* size);
// Writes a value's type and bytes ("" names the key's default value).
long StoreSetValue(StoreKey key, const std::string& name, uint32_t type,
                   const unsigned char* data, uint32_t size);
long StoreDeleteValue(StoreKey key, const std::string& name);
// Deletes subKey under key, without opening it first.
long StoreDeleteKey(StoreKey key, const std::string& subKey);
// Names of the value or subkey at index. *nameSize is the buffer's size in
// characters including the NUL; on success the name's length without it.
// kStoreMoreData when the name and its NUL do not fit; kStoreNoMoreItems past
// the end. Subkeys come sorted without regard to case.
long StoreEnumValue(StoreKey key, uint32_t index, char* name, uint32_t* nameSize);
long StoreEnumKey(StoreKey key, uint32_t index, char* name, uint32_t* nameSize);
long StoreCloseKey(StoreKey key);

// Closes its key on every path on which the open succeeded (a thin owner).
class StoreKeyOwner {
 public:
  StoreKeyOwner() : key_(0) {}
  ~StoreKeyOwner() { if (key_) StoreCloseKey(key_); }
  StoreKeyOwner(const StoreKeyOwner&) = delete;
  StoreKeyOwner& operator=(const StoreKeyOwner&) = delete;
  StoreKey* out() { return &key_; }
  StoreKey get() const { return key_; }
 private:
  StoreKey key_;
};
