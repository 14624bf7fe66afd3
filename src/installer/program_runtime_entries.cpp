// program_runtime_entries.cpp: walking a program's runtime entries and runtime groups in the catalogue.
#include "installer/program_runtime_entries.h"

#include <unordered_set>

#include "catalogue/entry_numbers.h"
#include "catalogue/ini_value.h"
#include "catalogue/profile_cache.h"
#include "text/leading_number.h"
#include "text/text_helpers.h"

namespace {

// Turns a section's numbered File keys into one flat list of entries. ReadProgramRuntimeEntries
// reads each key's value and looks for a Count in a section of that name: without one the value is
// itself an entry, with one the walk goes a single level down into that section. EntryOf builds
// both kinds, taking the companion keys from the section that holds the File key.
ProgramRuntimeEntry EntryOf(const std::string& cataloguePath, const std::string& section, const std::string& key,
                            const std::string& value) {
  const size_t bar = value.find('|');
  ProgramRuntimeEntry entry;
  // Without a bar, find gives npos and substr keeps the whole value. "a.zip|X|1" gives the path
  // "a.zip" and the specification "X|1".
  entry.path = value.substr(0, bar);
  entry.installSpec = bar == std::string::npos ? std::string("$(AppPath)") : value.substr(bar + 1);
  entry.localName = GetIniValue(cataloguePath, section, key + "RealName", value.substr(0, bar));
  entry.setValue = GetIniValue(cataloguePath, section, key + "SetValue");
  entry.dllName = GetIniValue(cataloguePath, section, key + "DllName");
  return entry;
}

}  // namespace

std::vector<ProgramRuntimeEntry> ReadProgramRuntimeEntries(const std::string& cataloguePath,
                                                           const std::string& section) {
  ProfilePin pin(cataloguePath);
  std::vector<ProgramRuntimeEntry> entries;
  std::unordered_set<std::string> groupsWalked;
  const int32_t count = LeadingWholeNumber(GetIniValue(cataloguePath, section, "RuntimeCount"));
  for (int32_t j : CatalogueEntryNumbers(cataloguePath, section, count)) {
    const std::string key = "File" + std::to_string(j);
    const std::string v = GetIniValue(cataloguePath, section, key);
    const int32_t c = LeadingWholeNumber(GetIniValue(cataloguePath, v, "Count", 0));
    if (c == 0) {
      entries.push_back(EntryOf(cataloguePath, section, key, v));
      continue;
    }
    const std::string group = LowerCase(v);
    // Group names are compared in lower case, so "Vb" and "VB" are one group, and a repeat adds no
    // entries.
    if (!groupsWalked.insert(group).second) continue;
    for (int32_t n : CatalogueEntryNumbers(cataloguePath, v, c)) {
      const std::string entryKey = "File" + std::to_string(n);
      entries.push_back(EntryOf(cataloguePath, v, entryKey, GetIniValue(cataloguePath, v, entryKey, "0")));
      entries.back().group = group;
    }
  }
  return entries;
}
