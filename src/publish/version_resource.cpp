// version_resource.cpp: writes a VS_VERSIONINFO tree of nodes aligned to four bytes, and reads one back.
#include "publish/version_resource.h"

#include <algorithm>

#include "publish/block_bytes.h"
#include "publish/little_endian.h"
#include "publish/utf16_text.h"

namespace {

const uint32_t kFixedSignature = 0xFEEF04BD;
const size_t kFixedSize = 52;
const size_t kNodeHeader = 6;

// A key as UTF-16; the keys written are ASCII, those read back may be anything.
std::u16string WideKey(const std::string& key) {
  std::u16string wide;
  return Utf16OfUtf8(key, &wide) ? wide : std::u16string(key.begin(), key.end());
}

void AppendWide(std::string* out, const std::u16string& text) {
  for (char16_t unit : text) AppendLe(out, unit, 2);
  AppendLe(out, 0, 2);
}

// One node: its length, its value's length (in units of its type: bytes for
// binary, characters for text), its type (1 text), its key, its value and
// its children, each part starting on four bytes.
std::string Node(const std::string& key, const std::string& value, uint32_t valueLength, bool text,
                 const std::vector<std::string>& children) {
  std::string node(kNodeHeader, '\0');
  AppendWide(&node, WideKey(key));
  AlignToFour(&node);
  node += value;
  for (const std::string& child : children) {
    AlignToFour(&node);
    node += child;
  }
  std::string header;
  AppendLe(&header, static_cast<uint32_t>(node.size()), 2);
  AppendLe(&header, valueLength, 2);
  AppendLe(&header, text ? 1 : 0, 2);
  node.replace(0, kNodeHeader, header);
  return node;
}

uint32_t High(const uint16_t parts[4]) { return static_cast<uint32_t>(parts[0]) << 16 | parts[1]; }
uint32_t Low(const uint16_t parts[4]) { return static_cast<uint32_t>(parts[2]) << 16 | parts[3]; }

std::string FixedInfo(const VersionFields& fields) {
  std::string fixed;
  for (uint32_t value : {kFixedSignature, 0x00010000u, High(fields.fileVersion), Low(fields.fileVersion),
                         High(fields.productVersion), Low(fields.productVersion),
                         0x3Fu /* VS_FFI_FILEFLAGSMASK */, 0u, 0x00040004u /* VOS_NT_WINDOWS32 */,
                         1u /* VFT_APP */, 0u, 0u, 0u})
    AppendLe(&fixed, value, 4);
  return fixed;
}

struct ParsedNode {
  std::string key;
  size_t valueAt = 0, valueBytes = 0;
  size_t childrenAt = 0, end = 0;
  bool text = false;
};

bool ParseNode(const std::string& r, size_t at, size_t limit, ParsedNode* node) {
  if (limit > r.size() || at + kNodeHeader > limit) return false;
  size_t length = GetLe16(r, at), valueLength = GetLe16(r, at + 2);
  if (length < kNodeHeader || at + length > limit) return false;
  node->end = at + length;
  node->text = GetLe16(r, at + 4) == 1;
  size_t p = at + kNodeHeader;
  std::u16string key;
  for (;; p += 2) {
    if (p + 2 > node->end) return false;
    char16_t unit = static_cast<char16_t>(GetLe16(r, p));
    if (unit == 0) break;
    key.push_back(unit);
  }
  p = (p + 2 + 3) / 4 * 4;
  node->key = Utf8OfUtf16(key);
  node->valueAt = std::min(p, node->end);
  node->valueBytes = std::min(node->text ? valueLength * 2 : valueLength, node->end - node->valueAt);
  node->childrenAt = std::min((node->valueAt + node->valueBytes + 3) / 4 * 4, node->end);
  return true;
}

// Each child of the node, in order; false when one does not parse.
bool Children(const std::string& r, const ParsedNode& parent, std::vector<ParsedNode>* children) {
  for (size_t at = parent.childrenAt; at + kNodeHeader <= parent.end; at = (at + 3) / 4 * 4) {
    ParsedNode child;
    if (!ParseNode(r, at, parent.end, &child)) return false;
    children->push_back(child);
    at = child.end;
  }
  return true;
}

std::u16string TextValue(const std::string& r, const ParsedNode& node) {
  std::u16string text;
  for (size_t p = node.valueAt; p + 2 <= node.valueAt + node.valueBytes; p += 2) {
    char16_t unit = static_cast<char16_t>(GetLe16(r, p));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace

std::string VersionResource(const VersionFields& fields) {
  std::vector<std::string> strings;
  for (const auto& field : fields.strings) {
    std::string value;
    AppendWide(&value, field.second);
    strings.push_back(Node(field.first, value, static_cast<uint32_t>(field.second.size() + 1), true, {}));
  }
  std::string table = Node("040904E4", std::string(), 0, true, strings);
  std::string stringInfo = Node("StringFileInfo", std::string(), 0, true, {table});
  std::string translation;
  AppendLe(&translation, 0x0409, 2);
  AppendLe(&translation, 1252, 2);
  std::string var = Node("Translation", translation, 4, false, {});
  std::string varInfo = Node("VarFileInfo", std::string(), 0, true, {var});
  return Node("VS_VERSION_INFO", FixedInfo(fields), kFixedSize, false, {stringInfo, varInfo});
}

bool ReadVersionResource(const std::string& resource, VersionFields* fields) {
  *fields = VersionFields();
  ParsedNode root;
  if (!ParseNode(resource, 0, resource.size(), &root) || root.key != "VS_VERSION_INFO" ||
      root.valueBytes < kFixedSize || GetLe32(resource, root.valueAt) != kFixedSignature)
    return false;
  for (int i = 0; i < 4; ++i) {
    uint32_t file = GetLe32(resource, root.valueAt + (i < 2 ? 8 : 12));
    uint32_t product = GetLe32(resource, root.valueAt + (i < 2 ? 16 : 20));
    fields->fileVersion[i] = static_cast<uint16_t>(i % 2 == 0 ? file >> 16 : file & 0xFFFF);
    fields->productVersion[i] = static_cast<uint16_t>(i % 2 == 0 ? product >> 16 : product & 0xFFFF);
  }
  std::vector<ParsedNode> blocks;
  if (!Children(resource, root, &blocks)) return false;
  for (const ParsedNode& block : blocks) {
    std::vector<ParsedNode> tables, strings;
    if (block.key != "StringFileInfo" || !Children(resource, block, &tables) || tables.empty()) continue;
    if (!Children(resource, tables[0], &strings)) return false;
    for (const ParsedNode& string : strings) fields->strings.push_back({string.key, TextValue(resource, string)});
    break;
  }
  return true;
}
