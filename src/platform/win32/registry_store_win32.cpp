// registry_store_win32.cpp: the registry store on advapi32's ANSI functions.
#include "platform/registry_store.h"

#include <windows.h>

namespace {

// Passes the store's calls on to the Windows registry and hands back the system's error codes
// unchanged, with ERROR_SUCCESS for success. Keys travel as StoreKey values that are cast to and
// from HKEY. A key got by opening or creating stays open until the caller passes it to
// StoreCloseKey.
HKEY KeyOf(StoreKey key) { return reinterpret_cast<HKEY>(key); }

}  // namespace

long StoreOpenKey(StoreKey key, const std::string& subKey, uint32_t access, StoreKey* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = 0;
  HKEY opened = 0;
  LONG error = RegOpenKeyExA(KeyOf(key), subKey.c_str(), 0, access, &opened);
  if (error == ERROR_SUCCESS) *result = reinterpret_cast<StoreKey>(opened);
  return error;
}

long StoreCreateKey(StoreKey key, const std::string& subKey, uint32_t access, StoreKey* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = 0;
  HKEY created = 0;
  // An existing key is opened instead, and the caller is not told which happened, as the
  // disposition is not asked for.
  LONG error = RegCreateKeyExA(KeyOf(key), subKey.c_str(), 0, 0, REG_OPTION_NON_VOLATILE, access, 0, &created, 0);
  if (error == ERROR_SUCCESS) *result = reinterpret_cast<StoreKey>(created);
  return error;
}

// On entry *size is the room in data, on return the bytes stored or needed. With null data the
// call succeeds and reports just type and size, so a caller can ask first and allocate after.
long StoreQueryValue(StoreKey key, const std::string& name, uint32_t* type, unsigned char* data,
                     uint32_t* size) {
  DWORD valueType = 0;
  DWORD valueSize = size ? *size : 0;
  LONG error = RegQueryValueExA(KeyOf(key), name.c_str(), 0, &valueType, data, size ? &valueSize : 0);
  if (type && (error == ERROR_SUCCESS || error == ERROR_MORE_DATA)) *type = valueType;
  if (size && (error == ERROR_SUCCESS || error == ERROR_MORE_DATA)) *size = valueSize;
  return error;
}

long StoreSetValue(StoreKey key, const std::string& name, uint32_t type, const unsigned char* data,
                   uint32_t size) {
  // For string types the size must count the closing NUL.
  return RegSetValueExA(KeyOf(key), name.c_str(), 0, type, data, size);
}

long StoreDeleteValue(StoreKey key, const std::string& name) { return RegDeleteValueA(KeyOf(key), name.c_str()); }

// Fails while the key still has subkeys; they must be deleted first.
long StoreDeleteKey(StoreKey key, const std::string& subKey) { return RegDeleteKeyA(KeyOf(key), subKey.c_str()); }

long StoreEnumValue(StoreKey key, uint32_t index, char* name, uint32_t* nameSize) {
  if (!nameSize) return ERROR_INVALID_PARAMETER;
  DWORD length = *nameSize;
  LONG error = RegEnumValueA(KeyOf(key), index, name, &length, 0, 0, 0, 0);
  // The size goes in counting the closing NUL and comes out without it: 256 in, 4 out for "Path".
  // The caller must set it back to 256 before asking for the next index.
  if (error == ERROR_SUCCESS) *nameSize = length;
  return error;
}

long StoreEnumKey(StoreKey key, uint32_t index, char* name, uint32_t* nameSize) {
  if (!nameSize) return ERROR_INVALID_PARAMETER;
  DWORD length = *nameSize;
  LONG error = RegEnumKeyExA(KeyOf(key), index, name, &length, 0, 0, 0, 0);
  if (error == ERROR_SUCCESS) *nameSize = length;
  return error;
}

long StoreCloseKey(StoreKey key) { return RegCloseKey(KeyOf(key)); }
