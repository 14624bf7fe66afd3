// registry_ops.h: every registry access of the system, by RegistryPath text.
//
// Each call splits the path, opens its key, does its work and closes the key.
// Nothing is reported: a failed read gives the caller's default (or no value),
// a failed write leaves the store as it was.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "registry/reg_value.h"

const uint32_t kRegSz = 1;
const uint32_t kRegExpandSz = 2;
const uint32_t kRegBinary = 3;
const uint32_t kRegDword = 4;
const uint32_t kRegDwordBigEndian = 5;
const uint32_t kRegMultiSz = 7;

// The stored value; the default when it cannot be read or is an empty text.
RegValue GetRegValue(const std::string& path, const RegValue& defaultValue = RegValue());
// Writes into the path's key, which must exist.
void SetRegValue(const std::string& path, const RegValue& value, uint32_t type = kRegSz);
// Creates the key (and the keys above it); given a value, sets its default value.
void CreateRegValue(const std::string& keyPath, const RegValue& value = RegValue(),
                    uint32_t type = kRegSz);
void DeleteRegValue(const std::string& path);
void DeleteRegKey(const std::string& keyPath);
// The same for a value whose name may hold backslashes (a full path, as
// SharedDLLs names them): the key and the name come apart.
RegValue GetRegValueNamed(const std::string& keyPath, const std::string& name,
                          const RegValue& defaultValue = RegValue());
void SetRegValueNamed(const std::string& keyPath, const std::string& name, const RegValue& value,
                      uint32_t type = kRegSz);
void DeleteRegValueNamed(const std::string& keyPath, const std::string& name);
// Many values of one key at once, the key made when missing and opened once
// (each open and close is a round trip to the system): each name set to value,
// or each name's count (a DWORD, none or no number counting as 0) raised by
// one, giving the new counts in order.
void SetRegValuesNamed(const std::string& keyPath, const std::vector<std::string>& names, const RegValue& value,
                       uint32_t type);
std::vector<int32_t> AddOneToRegCounts(const std::string& keyPath, const std::vector<std::string>& names);
// Name of the value or subkey at index (from 0); "" when there is none.
std::string EnumRegValue(const std::string& keyPath, int32_t index);
std::string EnumRegKey(const std::string& keyPath, int32_t index);
