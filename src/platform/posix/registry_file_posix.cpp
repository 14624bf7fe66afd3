// registry_file_posix.cpp: writes and reads the key tree as lines of hex text.
#include "platform/posix/registry_file_posix.h"

#include <cstdlib>
#include <vector>

namespace {

// Turns a forest of keys into lines of text and back. Writing walks each root depth first and
// spells out every key's full path, so a key line can be read without its parent's line. A value
// line names no key of its own: it belongs to the last key line before it, which makes the order
// of lines part of the format. Reading adds to the caller's forest as it goes, line by line.
const char kHeader[] = "DAROVAD-REGISTRY 1";

// Hex keeps spaces and newlines inside names or data from splitting a line: "A b" becomes
// "412062". The "-" makes an empty text a field that can still be seen.
std::string Hex(const std::string& bytes) {
  if (bytes.empty()) return "-";
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

// Takes lower-case digits only, the ones Hex writes; an upper-case digit makes the field
// malformed.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unhex(const std::string& hex, std::string* bytes) {
  bytes->clear();
  if (hex == "-") return true;
  // Hex writes "-" for an empty text, so a field of no characters means damage, as does half a
  // byte.
  if (hex.empty() || hex.size() % 2) return false;
  for (std::string::size_type i = 0; i < hex.size(); i += 2) {
    int high = HexDigit(hex[i]);
    int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<char>(high * 16 + low));
  }
  return true;
}

bool ReadDecimal(const std::string& text, unsigned long long limit, unsigned long long* number) {
  if (text.empty() || text.size() > 20) return false;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Checking after each digit stops the value long before it could wrap, as the limits used here
    // fit in 32 bits.
    if (value > limit) return false;
  }
  *number = value;
  return true;
}

// Two spaces in a row give an empty field, which the parsers refuse. An empty line still gives one
// field, so fields[0] can be read for every line.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  while (true) {
    std::string::size_type space = line.find(' ', start);
    fields.push_back(line.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) return fields;
    start = space + 1;
  }
}

void WriteKey(const RegistryNode& node, int root, const std::string& path, std::string* text) {
  *text += "K " + std::to_string(root) + " " + Hex(path) + "\n";
  for (const StoredValue& value : node.values)
    *text += "V " + std::to_string(value.type) + " " + std::to_string(value.data.size()) + " " + Hex(value.name) +
             " " + Hex(value.data) + "\n";
  // Children come after the key's own values; a child's line in between would draw the remaining
  // values to the child.
  for (const auto& child : node.children)
    WriteKey(*child.second, root, path.empty() ? child.second->name : path + "\\" + child.second->name, text);
}

// The key a "K" line names, created along its path; null when the line is malformed.
std::shared_ptr<RegistryNode> KeyOfLine(const std::vector<std::string>& fields, RegistryForest* forest) {
  unsigned long long root = 0;
  std::string path;
  std::vector<std::string> names;
  // The limit keeps root a valid index into forest->roots.
  if (fields.size() != 3 || !ReadDecimal(fields[1], kRootCount - 1, &root) || !Unhex(fields[2], &path) ||
      !SplitSubKeyPath(path, &names) || static_cast<int>(names.size()) > kMaxKeyDepth)
    return nullptr;
  std::shared_ptr<RegistryNode> node = forest->roots[root];
  for (const std::string& name : names) {
    if (name.size() > kMaxKeyNameLength) return nullptr;
    node = EnsureChild(node.get(), name);
  }
  return node;
}

bool ReadValueLine(const std::vector<std::string>& fields, RegistryNode* key) {
  unsigned long long type = 0;
  unsigned long long size = 0;
  std::string name;
  std::string data;
  if (fields.size() != 5 || !ReadDecimal(fields[1], 0xFFFFFFFFull, &type) ||
      !ReadDecimal(fields[2], 0xFFFFFFFFull, &size) || !Unhex(fields[3], &name) || !Unhex(fields[4], &data))
    return false;
  // The size guards against a line cut short at an even number of digits.
  if (data.size() != size || name.size() > kMaxValueNameLength) return false;
  // The key is touched only once all fields have passed. "V 1 3 41 616263" stores "abc" under the
  // name "A" with type 1.
  PutValue(key, name, static_cast<uint32_t>(type), data);
  return true;
}

}  // namespace

std::string RegistryFileText(const RegistryForest& forest) {
  std::string text = std::string(kHeader) + "\n";
  for (int root = 0; root < kRootCount; ++root) WriteKey(*forest.roots[root], root, "", &text);
  return text + "END\n";
}

bool ReadRegistryFileText(const std::string& text, RegistryForest* forest) {
  std::string::size_type start = 0;
  // Null until the first "K" line, so a value line before it ends the reading.
  std::shared_ptr<RegistryNode> key;
  bool headerSeen = false;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    // A last line without its newline was cut short.
    if (end == std::string::npos) break;
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!headerSeen) {
      if (line != kHeader) return false;
      headerSeen = true;
      continue;
    }
    std::vector<std::string> fields = Fields(line);
    if (fields[0] == "K") {
      key = KeyOfLine(fields, forest);
      if (!key) break;
    } else if (fields[0] == "V") {
      if (!key || !ReadValueLine(fields, key.get())) break;
    } else {
      break;  // "END" or damage
    }
  }
  // True also when reading stopped early, so the caller keeps the part that was read.
  return headerSeen;
}
