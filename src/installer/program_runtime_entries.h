// program_runtime_entries.h: a program section's runtime file entries as the catalogue names them, single and grouped.
#pragma once
#include <string>
#include <vector>

struct ProgramRuntimeEntry {
  std::string path;         // the entry's text before its first "|": where it is fetched from under Host
  std::string installSpec;  // the text after the entry's first "|", "$(AppPath)" without one
  std::string localName;    // the name it is kept under in the download cache
  std::string setValue;     // the entry's SetValue text, "" for none
  std::string dllName;      // the entry's DllName, "" for none
  std::string group;        // the runtime group it came from, lower-case; "" for a single entry
};

// The section's entries File0 .. File<RuntimeCount - 1>: an entry naming a
// runtime group (a section with a Count) stands for the group's entries,
// each group read once. Only keys the sections hold are visited.
std::vector<ProgramRuntimeEntry> ReadProgramRuntimeEntries(const std::string& cataloguePath,
                                                           const std::string& section);
