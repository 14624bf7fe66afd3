// pe_resource_section.cpp: sorts the resources into the three levels of the resource tree and writes the tree, its names and its data.
#include "publish/pe_resource_section.h"

#include <algorithm>
#include <map>

#include "publish/little_endian.h"
#include "publish/pe_resource_names.h"

namespace {

const uint32_t kSubdirectory = 0x80000000u;
const uint32_t kNamed = 0x80000000u;
const size_t kTableBytes = 16;
const size_t kEntryBytes = 8;
const size_t kDataEntryBytes = 16;
// Offsets inside the section carry a flag in their top bit.
const uint64_t kMostSectionBytes = 0x7FFFFFFF;

struct Item {
  const PeResource* resource;
  std::u16string typeUnits;
  std::u16string nameUnits;
};

struct Key {
  const PeResourceKey* key;
  const std::u16string* units;
};

bool SameKey(const PeResourceKey& a, const PeResourceKey& b) { return a.text == b.text && (!a.text.empty() || a.id == b.id); }

bool KeyUnits(const PeResourceKey& key, std::u16string* units, std::string* why) {
  if (key.text.empty()) return true;
  if (!ResourceNameUnits(key.text, units)) {
    *why = "the resource name " + ResourceKeyText(key) + " is not UTF-8 text";
    return false;
  }
  if (units->size() > 0xFFFF) {
    *why = "a resource name is longer than 65535 characters";
    return false;
  }
  return true;
}

size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// A directory table: its place in the section and the keys of its entries.
struct Table {
  size_t at = 0;
  std::vector<Key> keys;        // none in a language table: its keys are the leaves' languages
  std::vector<size_t> targets;  // each entry's table or data entry, by index
};

void PutTable(std::string* bytes, const Table& table, const std::vector<uint32_t>& keyFields,
              const std::vector<uint32_t>& targetFields) {
  uint32_t named = 0;
  for (uint32_t field : keyFields) named += (field & kNamed) ? 1 : 0;
  PutLe16(bytes, table.at + 12, named);
  PutLe16(bytes, table.at + 14, static_cast<uint32_t>(keyFields.size()) - named);
  for (size_t i = 0; i < keyFields.size(); ++i) {
    PutLe32(bytes, table.at + kTableBytes + i * kEntryBytes, keyFields[i]);
    PutLe32(bytes, table.at + kTableBytes + i * kEntryBytes + 4, targetFields[i]);
  }
}

}  // namespace

std::string ResourceKeyText(const PeResourceKey& key) {
  return key.text.empty() ? std::to_string(key.id) : "\"" + key.text + "\"";
}

bool LayOutResourceSection(const std::vector<PeResource>& resources, uint32_t sectionRva, std::string* bytes,
                           std::string* why) {
  std::vector<Item> items;
  for (const PeResource& r : resources) {
    Item item{&r, {}, {}};
    if (!KeyUnits(r.type, &item.typeUnits, why) || !KeyUnits(r.name, &item.nameUnits, why)) return false;
    items.push_back(std::move(item));
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    const PeResource &x = *a.resource, &y = *b.resource;
    if (!SameKey(x.type, y.type)) return ResourceKeyBefore(x.type, a.typeUnits, y.type, b.typeUnits);
    if (!SameKey(x.name, y.name)) return ResourceKeyBefore(x.name, a.nameUnits, y.name, b.nameUnits);
    return x.language < y.language;
  });

  // The tables breadth first: the root, one per type, one per type and name.
  Table root;
  std::vector<Table> typeTables, nameTables;
  std::vector<uint32_t> languages;  // of each leaf, in order
  for (size_t i = 0; i < items.size(); ++i) {
    const PeResource& r = *items[i].resource;
    bool newType = i == 0 || !SameKey(items[i - 1].resource->type, r.type);
    bool newName = newType || !SameKey(items[i - 1].resource->name, r.name);
    if (!newName && items[i - 1].resource->language == r.language) {
      *why = "two resources of type " + ResourceKeyText(r.type) + ", name " + ResourceKeyText(r.name) +
             " and language " + std::to_string(r.language);
      return false;
    }
    if (newType) {
      root.keys.push_back({&r.type, &items[i].typeUnits});
      root.targets.push_back(typeTables.size());
      typeTables.emplace_back();
    }
    if (newName) {
      typeTables.back().keys.push_back({&r.name, &items[i].nameUnits});
      typeTables.back().targets.push_back(nameTables.size());
      nameTables.emplace_back();
    }
    nameTables.back().targets.push_back(i);
    languages.push_back(r.language);
  }

  // A table counts its named and its numbered entries in 16 bits each.
  auto tooMany = [](const Table& table) {
    size_t named = std::count_if(table.keys.begin(), table.keys.end(), [](const Key& k) { return !k.key->text.empty(); });
    return named > 0xFFFF || table.targets.size() - named > 0xFFFF;
  };
  if (tooMany(root) || std::any_of(typeTables.begin(), typeTables.end(), tooMany) ||
      std::any_of(nameTables.begin(), nameTables.end(), tooMany)) {
    *why = "more than 65535 named or 65535 numbered entries in one table of the resource tree";
    return false;
  }
  uint64_t at = kTableBytes + root.keys.size() * kEntryBytes;
  for (std::vector<Table>* t : {&typeTables, &nameTables})
    for (Table& table : *t) table.at = static_cast<size_t>(at), at += kTableBytes + table.targets.size() * kEntryBytes;
  root.at = 0;
  // Each distinct name once, in the order the tables first name it.
  std::map<std::u16string, size_t> nameAt;
  std::vector<const std::u16string*> names;
  auto placeNames = [&](const Table& table) {
    for (const Key& k : table.keys) {
      if (k.key->text.empty() || nameAt.count(*k.units)) continue;
      nameAt[*k.units] = static_cast<size_t>(at);
      names.push_back(k.units);
      at += 2 + 2 * k.units->size();
    }
  };
  placeNames(root);
  for (const Table& table : typeTables) placeNames(table);
  uint64_t dataEntriesAt = AlignUp(static_cast<size_t>(at), 4);
  std::vector<uint64_t> dataAt;
  at = dataEntriesAt + items.size() * kDataEntryBytes;
  for (const Item& item : items) {
    at = AlignUp(static_cast<size_t>(at), 8);
    dataAt.push_back(at);
    at += item.resource->data.size();
    if (at > kMostSectionBytes || at + sectionRva > 0xFFFFFFFFu) {
      *why = "the resources add up to more than a resource section can hold";
      return false;
    }
  }

  bytes->assign(static_cast<size_t>(at), '\0');
  auto keyField = [&](const Key& k) {
    return k.key->text.empty() ? uint32_t(k.key->id) : kNamed | static_cast<uint32_t>(nameAt[*k.units]);
  };
  std::vector<uint32_t> keyFields, targetFields;
  for (size_t i = 0; i < root.keys.size(); ++i) {
    keyFields.push_back(keyField(root.keys[i]));
    targetFields.push_back(kSubdirectory | static_cast<uint32_t>(typeTables[root.targets[i]].at));
  }
  PutTable(bytes, root, keyFields, targetFields);
  for (const Table& table : typeTables) {
    keyFields.clear(), targetFields.clear();
    for (size_t i = 0; i < table.keys.size(); ++i) {
      keyFields.push_back(keyField(table.keys[i]));
      targetFields.push_back(kSubdirectory | static_cast<uint32_t>(nameTables[table.targets[i]].at));
    }
    PutTable(bytes, table, keyFields, targetFields);
  }
  for (const Table& table : nameTables) {
    keyFields.clear(), targetFields.clear();
    for (size_t leaf : table.targets) {
      keyFields.push_back(languages[leaf]);
      targetFields.push_back(static_cast<uint32_t>(dataEntriesAt + leaf * kDataEntryBytes));
    }
    PutTable(bytes, table, keyFields, targetFields);
  }
  for (const std::u16string* units : names) {
    size_t n = nameAt[*units];
    PutLe16(bytes, n, static_cast<uint32_t>(units->size()));
    for (size_t k = 0; k < units->size(); ++k) PutLe16(bytes, n + 2 + 2 * k, (*units)[k]);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const PeResource& r = *items[i].resource;
    size_t entry = static_cast<size_t>(dataEntriesAt + i * kDataEntryBytes);
    PutLe32(bytes, entry, sectionRva + static_cast<uint32_t>(dataAt[i]));
    PutLe32(bytes, entry + 4, static_cast<uint32_t>(r.data.size()));
    PutLe32(bytes, entry + 8, r.codePage);
    bytes->replace(static_cast<size_t>(dataAt[i]), r.data.size(), r.data);
  }
  return true;
}
