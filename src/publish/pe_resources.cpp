// pe_resources.cpp: reads the resource tree of a PE32 image, three levels deep, every offset held to the section; tells a signed image.
#include "publish/pe_resources.h"

#include <set>
#include <utility>

#include "publish/little_endian.h"
#include "publish/pe_image_headers.h"
#include "publish/pe_resource_names.h"
#include "publish/pe_resource_section.h"

namespace {

const uint32_t kHighBit = 0x80000000u;
const size_t kTableBytes = 16;
const size_t kEntryBytes = 8;
const size_t kDataEntryBytes = 16;

struct Entry {
  PeResourceKey key;
  uint32_t target = 0;  // its table's or data entry's offset in the section
  bool subdirectory = false;
};

class TreeReader {
 public:
  TreeReader(const std::string& image, const PeImageHeaders& headers, size_t root, size_t length)
      : image_(image), headers_(headers), root_(root), length_(length), entriesLeft_(length / kEntryBytes) {}

  bool Read(std::vector<PeResource>* resources, std::string* why) {
    std::vector<Entry> types, names, languages;
    if (!Table(0, "type", &types, why)) return false;
    for (const Entry& type : types) {
      if (!type.subdirectory) return Fail("the type " + ResourceKeyText(type.key) + " has no table of names", why);
      if (!Table(type.target, "name", &names, why)) return false;
      for (const Entry& name : names) {
        if (!name.subdirectory)
          return Fail("the resource " + ResourceKeyText(name.key) + " has no table of languages", why);
        if (!Table(name.target, "language", &languages, why)) return false;
        for (const Entry& language : languages) {
          PeResource r;
          r.type = type.key, r.name = name.key;
          if (!language.key.text.empty())
            return Fail("the resource " + ResourceKeyText(name.key) + " has a language that is no number", why);
          if (language.subdirectory)
            return Fail("the resource " + ResourceKeyText(name.key) + " goes deeper than its languages", why);
          r.language = language.key.id;
          if (!Data(language.target, &r, why)) return false;
          resources->push_back(std::move(r));
        }
      }
    }
    return true;
  }

 private:
  static bool Fail(const std::string& text, std::string* why) {
    *why = text;
    return false;
  }

  bool Inside(uint64_t at, uint64_t count) const { return at <= length_ && count <= length_ - at; }

  // The entries of the table at offset `at`; each table is read once, and
  // all of them together hold no more entries than the section has room for,
  // so a tree that loops or points many entries at one table ends here.
  bool Table(uint32_t at, const char* level, std::vector<Entry>* entries, std::string* why) {
    entries->clear();
    if (!Inside(at, kTableBytes)) return Fail(std::string("a table of resource ") + level + "s leaves the section", why);
    if (!seen_.insert(at).second) return Fail("the resource tree loops: a table is reached twice", why);
    uint64_t count = uint64_t(GetLe16(image_, root_ + at + 12)) + GetLe16(image_, root_ + at + 14);
    if (!Inside(uint64_t(at) + kTableBytes, count * kEntryBytes))
      return Fail(std::string("the entries of a table of resource ") + level + "s leave the section", why);
    if (count > entriesLeft_) return Fail("the resource tree has more entries than its section holds", why);
    entriesLeft_ -= static_cast<size_t>(count);
    std::set<std::pair<std::string, uint32_t>> keys;
    for (uint64_t i = 0; i < count; ++i) {
      size_t e = root_ + at + kTableBytes + static_cast<size_t>(i) * kEntryBytes;
      Entry entry;
      uint32_t name = GetLe32(image_, e), target = GetLe32(image_, e + 4);
      if (!Key(name, &entry.key, why)) return false;
      entry.subdirectory = (target & kHighBit) != 0;
      entry.target = target & ~kHighBit;
      if (!keys.insert({entry.key.text, entry.key.id}).second)
        return Fail(std::string("a table of resource ") + level + "s lists " + ResourceKeyText(entry.key) + " twice", why);
      entries->push_back(std::move(entry));
    }
    return true;
  }

  bool Key(uint32_t field, PeResourceKey* key, std::string* why) const {
    if (!(field & kHighBit)) {
      if (field > 0xFFFF) return Fail("a resource number is above 65535", why);
      key->id = static_cast<uint16_t>(field);
      return true;
    }
    uint32_t at = field & ~kHighBit;
    if (!Inside(at, 2)) return Fail("a resource name leaves the section", why);
    uint32_t length = GetLe16(image_, root_ + at);
    if (length == 0) return Fail("a resource name is empty", why);
    if (!Inside(uint64_t(at) + 2, uint64_t(length) * 2)) return Fail("a resource name leaves the section", why);
    std::u16string units;
    for (uint32_t i = 0; i < length; ++i) units.push_back(static_cast<char16_t>(GetLe16(image_, root_ + at + 2 + 2 * i)));
    key->text = ResourceNameText(units);
    return true;
  }

  bool Data(uint32_t at, PeResource* r, std::string* why) {
    if (!Inside(at, kDataEntryBytes)) return Fail("a resource's data entry leaves the section", why);
    uint32_t rva = GetLe32(image_, root_ + at), size = GetLe32(image_, root_ + at + 4);
    r->codePage = GetLe32(image_, root_ + at + 8);
    size_t offset = 0;
    if (size != 0 && !PeFileOffsetOfRva(headers_, image_.size(), rva, size, &offset))
      return Fail("the data of resource " + ResourceKeyText(r->name) + " lies outside the file's sections", why);
    // Entries that share their data would otherwise be copied out many times over.
    if (size > image_.size() - dataBytes_) return Fail("the resources' data add up to more than the image", why);
    dataBytes_ += size;
    r->data.assign(image_, offset, size);
    return true;
  }

  const std::string& image_;
  const PeImageHeaders& headers_;
  size_t root_;    // the tree's file offset
  size_t length_;  // how many bytes of it the file holds
  size_t entriesLeft_;
  size_t dataBytes_ = 0;
  std::set<uint32_t> seen_;
};

}  // namespace

bool ReadPeResources(const std::string& image, std::vector<PeResource>* resources, std::string* why) {
  resources->clear();
  PeImageHeaders headers;
  if (!ReadPeImageHeaders(image, &headers, why)) return false;
  PeDataDirectory directory = PeDirectory(headers, kPeResourceDirectory);
  if (directory.rva == 0) return true;
  for (const PeSection& s : headers.sections) {
    uint32_t held = PeSectionFileBytes(s, image.size());
    if (directory.rva < s.virtualAddress || directory.rva - s.virtualAddress >= held) continue;
    uint32_t into = directory.rva - s.virtualAddress;
    TreeReader reader(image, headers, s.rawOffset + into, held - into);
    if (reader.Read(resources, why)) return true;
    resources->clear();
    return false;
  }
  *why = "the resource table lies outside the file's sections";
  return false;
}

bool PeIsSigned(const std::string& image) {
  PeImageHeaders headers;
  std::string why;
  if (!ReadPeImageHeaders(image, &headers, &why)) return false;
  PeDataDirectory certificates = PeDirectory(headers, kPeCertificateDirectory);
  return certificates.rva != 0 || certificates.size != 0;
}
