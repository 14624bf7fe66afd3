// entry_numbers.h: which numbered entries ("File<n>") of a catalogue section are worth reading.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The entry numbers 0 .. count - 1 worth reading, ascending: every number that
// a key "File<n>..." of the section carries, and the first one that none
// carries. Entries without keys all read alike, so the first of them stands
// for the rest; a walk then costs no more than the section's size whatever
// the count says.
std::vector<int32_t> CatalogueEntryNumbers(const std::string& cataloguePath, const std::string& section,
                                           int32_t count);
