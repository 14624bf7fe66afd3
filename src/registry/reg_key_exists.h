// reg_key_exists.h: whether a registry key stands, asked before an install makes it.
#pragma once
#include <string>

// True when the key can be opened; a trailing backslash is optional.
bool RegKeyExists(const std::string& keyPath);
