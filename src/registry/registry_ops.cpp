// registry_ops.cpp: the registry operations, each one open, work and close on the store.
#include "registry/registry_ops.h"

#include "files/run_log.h"

#include <algorithm>
#include <vector>

#include "platform/registry_store.h"
#include "registry/reg_value_bytes.h"
#include "registry/registry_path.h"

namespace {

// Reads, writes, creates, deletes and enumerates registry keys and values, opening the key afresh
// for each call, so no handle outlives it. A path is split into root, key and value name, and the
// shared helpers work on those parts. Reads report failure as no value, a default or an empty
// name; writes that cannot open or create their key leave a line in the log. Deletions report
// nothing, so a caller that must know has to look again.
const uint32_t kEnumNameBuffer = 255;  // characters, the NUL included

bool IsTextType(uint32_t type) { return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz; }
bool IsWordType(uint32_t type) { return type == kRegDword || type == kRegDwordBigEndian; }

// The stored value under name, or no value when it cannot be read or is an empty text.
RegValue ReadValue(StoreKey key, const std::string& name) {
  uint32_t type = 0;
  // Most values fit a small buffer and come in one query; asking for the size
  // first would make every read two round trips to the system.
  unsigned char small[64];
  uint32_t size = sizeof small;
  std::vector<unsigned char> large;
  const unsigned char* data = small;
  long read = StoreQueryValue(key, name, &type, small, &size);
  if (read == kStoreMoreData) {
    // One spare byte keeps the buffer real when the data is empty.
    large.resize(static_cast<size_t>(size) + 1);
    uint32_t got = size;
    read = StoreQueryValue(key, name, &type, large.data(), &got);
    if (read == 0 && got > size) return RegValue();
    size = got;
    data = large.data();
  }
  if (read != 0) return RegValue();
  if (IsWordType(type)) {
    // Shorter data fills the low bytes; longer data does not fit and reads as nothing.
    if (size > 4) return RegValue();
    unsigned char word[4] = {0, 0, 0, 0};
    std::copy(data, data + size, word);
    uint32_t number = word[0] | (word[1] << 8) | (word[2] << 16) | (static_cast<uint32_t>(word[3]) << 24);
    return RegValue(static_cast<int>(static_cast<int32_t>(number)));
  }
  std::string bytes(data, data + size);
  if (IsTextType(type)) {
    if (bytes.size() <= 1) return RegValue();
    bytes.pop_back();  // the terminating NUL
  }
  return RegValue(bytes);
}

void WriteValue(StoreKey key, const std::string& name, const RegValue& value, uint32_t type) {
  std::string bytes;
  // A value with no integer form leaves whatever was stored under a word type's name unchanged.
  if (!StoreBytesOf(value, type, &bytes)) return;
  // The size counts the NUL that StoreBytesOf adds to text types.
  StoreSetValue(key, name, type, reinterpret_cast<const unsigned char*>(bytes.data()),
                static_cast<uint32_t>(bytes.size()));
}

// The shape StoreEnumValue and StoreEnumKey share, which lets EnumName serve both. The last
// argument carries the buffer's size in and the name's length out.
typedef long (*EnumNameOp)(StoreKey, uint32_t, char*, uint32_t*);

// An empty result is ambiguous: past the last name, a key that did not open, a name too long for
// the buffer, or the default value, whose name is empty. Deleting shifts the later names down, so
// a caller that deletes as it goes asks for index 0 each time.
std::string EnumName(const std::string& keyPath, int32_t index, uint32_t access, EnumNameOp enumName) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  StoreKeyOwner key;
  if (StoreOpenKey(parts.root, parts.keyPath, access, key.out()) != 0) return "";
  char name[kEnumNameBuffer];
  uint32_t length = kEnumNameBuffer;
  // A negative index becomes a huge one, past every name.
  if (enumName(key.get(), static_cast<uint32_t>(index), name, &length) != 0 || length >= kEnumNameBuffer)
    return "";
  return std::string(name, length);
}

RegValue GetValueIn(const RegistryPathParts& parts, const RegValue& defaultValue) {
  RegValue result;
  {
    StoreKeyOwner key;
    if (StoreOpenKey(parts.root, parts.keyPath, kKeyQueryValue, key.out()) == 0)
      result = ReadValue(key.get(), parts.valueName);
  }
  // The default stands in for a missing key, a missing value and an empty text alike.
  return result.IsNone() ? defaultValue : result;
}

// path is the value's whole name, for the log.
void SetValueIn(const RegistryPathParts& parts, const std::string& path, const RegValue& value, uint32_t type) {
  StoreKeyOwner key;
  // Opens but never creates: setting a value under a missing key is logged as a failure.
  // CreateRegValue is the one that makes keys.
  if (StoreOpenKey(parts.root, parts.keyPath, kKeySetValue, key.out()) != 0) {
    LogEvent("Registry value " + path + " could not be set");
    return;
  }
  WriteValue(key.get(), parts.valueName, value, type);
  LogEvent("Registry value " + path + " = " + value.AsText());
}

void DeleteValueIn(const RegistryPathParts& parts) {
  StoreKeyOwner key;
  if (StoreOpenKey(parts.root, parts.keyPath, kKeySetValue, key.out()) != 0) return;
  StoreDeleteValue(key.get(), parts.valueName);
}

// Opens keyPath for many values, making it when missing; false (and logged) when it cannot be made.
bool OpenKeyForValues(const std::string& keyPath, StoreKeyOwner* key) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  if (StoreCreateKey(parts.root, parts.keyPath, kKeyCreateSubKey | kKeyQueryValue | kKeySetValue, key->out()) != 0) {
    LogEvent("Registry key " + keyPath + " could not be made");
    return false;
  }
  LogEvent("Registry key " + keyPath);
  return true;
}

void LogValueSet(const std::string& keyPath, const std::string& name, const RegValue& value, bool set) {
  LogEvent("Registry value " + KeyPathForm(keyPath) + name + (set ? " = " + value.AsText() : " could not be set"));
}

}  // namespace

void SetRegValuesNamed(const std::string& keyPath, const std::vector<std::string>& names, const RegValue& value,
                       uint32_t type) {
  if (names.empty()) return;
  StoreKeyOwner key;
  const bool open = OpenKeyForValues(keyPath, &key);
  for (const std::string& name : names) {
    if (open) WriteValue(key.get(), name, value, type);
    LogValueSet(keyPath, name, value, open);
  }
}

std::vector<int32_t> AddOneToRegCounts(const std::string& keyPath, const std::vector<std::string>& names) {
  std::vector<int32_t> counts;
  if (names.empty()) return counts;
  StoreKeyOwner key;
  const bool open = OpenKeyForValues(keyPath, &key);
  for (const std::string& name : names) {
    RegValue old = open ? ReadValue(key.get(), name) : RegValue();
    int32_t count = old.kind == RegValue::kNumber && old.number > 0 ? static_cast<int32_t>(old.number) + 1 : 1;
    if (open) WriteValue(key.get(), name, RegValue(count), kRegDword);
    LogValueSet(keyPath, name, RegValue(count), open);
    counts.push_back(count);
  }
  return counts;
}

RegValue GetRegValue(const std::string& path, const RegValue& defaultValue) {
  RegistryPathParts parts = SplitRegistryPath(path);
  return GetValueIn(parts, defaultValue);
}

void SetRegValue(const std::string& path, const RegValue& value, uint32_t type) {
  SetValueIn(SplitRegistryPath(path), path, value, type);
}

RegValue GetRegValueNamed(const std::string& keyPath, const std::string& name, const RegValue& defaultValue) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  // Set after the split, so a name holding a backslash stays one name instead of being taken as
  // part of the key.
  parts.valueName = name;
  return GetValueIn(parts, defaultValue);
}

void SetRegValueNamed(const std::string& keyPath, const std::string& name, const RegValue& value, uint32_t type) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  parts.valueName = name;
  // The log needs the whole name, so it is joined again from the key's form and the name.
  SetValueIn(parts, KeyPathForm(keyPath) + name, value, type);
}

void DeleteRegValueNamed(const std::string& keyPath, const std::string& name) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  parts.valueName = name;
  DeleteValueIn(parts);
}

void CreateRegValue(const std::string& keyPath, const RegValue& value, uint32_t type) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  StoreKeyOwner key;
  if (StoreCreateKey(parts.root, parts.keyPath, kKeyCreateSubKey | kKeySetValue, key.out()) != 0) {
    LogEvent("Registry key " + keyPath + " could not be made");
    return;
  }
  // With no value only the key is made; otherwise the value becomes the key's default, the one
  // with the empty name.
  if (!value.IsNone()) WriteValue(key.get(), "", value, type);
  LogEvent("Registry key " + keyPath + (value.IsNone() ? std::string() : " = " + value.AsText()));
}

void DeleteRegValue(const std::string& path) { DeleteValueIn(SplitRegistryPath(path)); }

void DeleteRegKey(const std::string& keyPath) {
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  // The result is dropped. On Windows a key that still has subkeys stays, which is why
  // DeleteRegKeyTree empties it first and then tests whether it is gone.
  StoreDeleteKey(parts.root, parts.keyPath);
}

std::string EnumRegValue(const std::string& keyPath, int32_t index) {
  return EnumName(keyPath, index, kKeyQueryValue, StoreEnumValue);
}

std::string EnumRegKey(const std::string& keyPath, int32_t index) {
  // Listing subkeys needs a different access right from listing values, so each caller passes the
  // right that fits its operation.
  return EnumName(keyPath, index, kKeyEnumerateSubKeys, StoreEnumKey);
}
