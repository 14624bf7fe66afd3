// show_command.cpp: darovad-publish show: an exe's branding texts, version fields and publisher keys, one "Name: value" a line.
#include <algorithm>

#include "catalogue/catalogue_signature.h"
#include "platform/file_system.h"
#include "publish/branding_file.h"
#include "publish/pe_resources.h"
#include "publish/publish_commands.h"
#include "publish/string_table.h"
#include "publish/utf16_text.h"
#include "publish/version_resource.h"

namespace {

const int64_t kMostExeBytes = 64 * 1024 * 1024;

std::string VersionText(const uint16_t parts[4]) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += (i ? "." : "") + std::to_string(parts[i]);
  return text;
}

// The first resource of the type and number, in any language; null when there is none.
const PeResource* Find(const std::vector<PeResource>& resources, uint16_t type, uint16_t name) {
  for (const PeResource& r : resources)
    if (r.type.text.empty() && r.type.id == type && r.name.text.empty() && r.name.id == name) return &r;
  return nullptr;
}

std::string Texts(const std::vector<PeResource>& resources) {
  std::vector<std::u16string> block;
  const PeResource* table = Find(resources, kResourceString, 1);
  if (!table || !ReadStringTableBlock(table->data, &block)) block.assign(16, std::u16string());
  std::string text;
  for (int i = 0; i < kBrandingTextCount; ++i) text += std::string(kBrandingTextKeys[i]) + ": " + Utf8OfUtf16(block[i + 1]) + "\n";
  return text;
}

std::string Version(const std::vector<PeResource>& resources) {
  VersionFields fields;
  const PeResource* version = Find(resources, kResourceVersion, 1);
  if (!version || !ReadVersionResource(version->data, &fields)) return "Version: none\n";
  std::string text = "FixedFileVersion: " + VersionText(fields.fileVersion) + "\n" +
                     "FixedProductVersion: " + VersionText(fields.productVersion) + "\n";
  for (const auto& field : fields.strings) text += field.first + ": " + Utf8OfUtf16(field.second) + "\n";
  return text;
}

// The keys in the order of their numbers, as the wizard takes them.
std::string Keys(const std::vector<PeResource>& resources) {
  std::vector<const PeResource*> keys;
  for (const PeResource& r : resources)
    if (r.type.text == kPublisherKeyType && r.name.text.empty()) keys.push_back(&r);
  std::stable_sort(keys.begin(), keys.end(), [](const PeResource* a, const PeResource* b) { return a->name.id < b->name.id; });
  if (keys.empty()) return "Keys: none: it takes any catalogue\n";
  std::string text;
  for (const PeResource* r : keys) {
    P256PublicKey key;
    text += "Key" + std::to_string(r->name.id) + ": " +
            (ParsePublicKeyText(r->data, &key) ? PublisherKeyId(key) : std::string("not a public key")) + "\n";
  }
  return text;
}

}  // namespace

int ShowCommand(const std::string& exePath, std::string* out, std::string* err) {
  std::string image, why;
  std::vector<PeResource> resources;
  if (ReadWholeFileUpTo(exePath, kMostExeBytes, &image) != kWholeFileRead) {
    *err += exePath + ": cannot be read\n";
    return 1;
  }
  if (!ReadPeResources(image, &resources, &why)) {
    *err += exePath + ": " + why + "\n";
    return 1;
  }
  *out += Texts(resources) + Version(resources) + Keys(resources);
  return 0;
}
