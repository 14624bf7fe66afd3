// entry_numbers.cpp: the numbered entries of a catalogue section, read from the keys it holds.
#include "catalogue/entry_numbers.h"

#include <algorithm>

#include "catalogue/profile_cache.h"
#include "text/text_helpers.h"

namespace {

// The number of a key "File<n>..." (n in decimal without leading zeros), or -1.
int64_t EntryNumberOf(const std::string& key) {
  if (key.size() < 5 || !EqualNoCase(key.substr(0, 4), "file")) return -1;
  size_t end = 4;
  while (end < key.size() && key[end] >= '0' && key[end] <= '9') ++end;
  size_t digits = end - 4;
  // Ten digits are enough for any int32_t and keep std::stoll from overflowing; "File0" passes,
  // "File07" does not.
  if (digits == 0 || digits > 10 || (digits > 1 && key[4] == '0')) return -1;
  return std::stoll(key.substr(4, digits));
}

}  // namespace

std::vector<int32_t> CatalogueEntryNumbers(const std::string& cataloguePath, const std::string& section,
                                           int32_t count) {
  std::vector<int32_t> numbers;
  if (count <= 0) return numbers;
  const ProfileText* profile = CurrentProfileOf(cataloguePath);
  if (profile != nullptr) {
    if (const ProfileSection* found = FindProfileSection(*profile, section)) {
      for (const ProfileEntry& entry : EntriesOf(*profile, *found)) {
        int64_t n = EntryNumberOf(std::string(entry.key));
        // Compared while still 64 bits wide, since ten digits can reach 9999999999, which the cast
        // would mangle.
        if (n >= 0 && n < count) numbers.push_back(static_cast<int32_t>(n));
      }
    }
  }
  std::sort(numbers.begin(), numbers.end());
  // Keys such as "File3" and "File3Name" give the same number; unique drops only neighbours, so
  // the sort must come first.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  int32_t firstWithout = 0;
  // In sorted, distinct numbers the first mismatch is the gap: 0, 1, 3 stops at 2, and the insert
  // below gives 0, 1, 2, 3.
  for (int32_t n : numbers) {
    if (n != firstWithout) break;
    ++firstWithout;
  }
  // An unreadable file or missing section leaves just 0.
  if (firstWithout < count) numbers.insert(std::lower_bound(numbers.begin(), numbers.end(), firstWithout), firstWithout);
  return numbers;
}
