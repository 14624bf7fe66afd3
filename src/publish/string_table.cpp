// string_table.cpp: writes and reads a string table block, each text its length then its UTF-16 units.
#include "publish/string_table.h"

#include "publish/block_bytes.h"
#include "publish/little_endian.h"

std::string StringTableBlock(const std::vector<std::u16string>& texts) {
  std::string block;
  for (size_t i = 0; i < 16; ++i) {
    const std::u16string text = i < texts.size() ? texts[i] : std::u16string();
    AppendLe(&block, static_cast<uint32_t>(text.size()), 2);
    for (char16_t unit : text) AppendLe(&block, unit, 2);
  }
  return block;
}

bool ReadStringTableBlock(const std::string& block, std::vector<std::u16string>* texts) {
  texts->clear();
  size_t at = 0;
  for (int i = 0; i < 16; ++i) {
    if (block.size() - at < 2) return false;
    size_t length = GetLe16(block, at);
    at += 2;
    if ((block.size() - at) / 2 < length) return false;
    std::u16string text;
    for (size_t k = 0; k < length; ++k, at += 2) text.push_back(static_cast<char16_t>(GetLe16(block, at)));
    texts->push_back(text);
  }
  return true;
}
