// string_table.h: a block of the string table resource: sixteen counted UTF-16 texts.
#pragma once
#include <string>
#include <vector>

// Block n (from 1) holds the strings 16 * (n - 1) to 16 * n - 1.
// The block of the given texts: texts[i] is string i of the block; missing ones are empty.
std::string StringTableBlock(const std::vector<std::u16string>& texts);
// The block's sixteen texts; false when it is cut short.
bool ReadStringTableBlock(const std::string& block, std::vector<std::u16string>* texts);
