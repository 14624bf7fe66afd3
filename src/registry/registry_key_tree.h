// registry_key_tree.h: whether a key exists, and a key removed with every key below it.
#pragma once
#include <string>

// True when the key can be opened; a trailing backslash is optional.
bool RegKeyExists(const std::string& keyPath);
// Removes the key's subkeys, deepest first, then the key (a key with subkeys
// cannot be deleted by itself on Windows). Bounded in depth and count; true
// when the key is gone afterwards. A hive's root and its Software key are
// never removed.
bool DeleteRegKeyTree(const std::string& keyPath);
// True when the key holds no value and no subkey (or does not exist).
bool RegKeyEmpty(const std::string& keyPath);
