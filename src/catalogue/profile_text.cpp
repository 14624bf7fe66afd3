// profile_text.cpp: parses profile (INI) texts line by line into arrays found by hash.
#include "catalogue/profile_text.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

unsigned char LowerByte(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// The text before any NUL, without blanks at either end: a platform text ends
// at NUL, so nothing after one can be seen.
std::string_view TrimmedName(const char* first, const char* last) {
  if (first == last) return std::string_view();  // memchr takes no null pointer, even for nothing
  const void* nul = std::memchr(first, '\0', static_cast<size_t>(last - first));
  if (nul) last = static_cast<const char*>(nul);
  while (first < last && IsBlank(*first)) ++first;
  while (last > first && IsBlank(last[-1])) --last;
  return std::string_view(first, static_cast<size_t>(last - first));
}

std::string_view TrimmedName(std::string_view name) { return TrimmedName(name.data(), name.data() + name.size()); }

// FNV-1a over the lower-cased bytes.
uint32_t NoCaseHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ LowerByte(c)) * 16777619u;
  return hash;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerByte(a[i]) != LowerByte(b[i])) return false;
  return true;
}

// Where a probe starts in a table a power of two long: the hash's bits mixed
// (murmur's finish), so that the low ones the mask keeps depend on them all.
size_t FirstSlot(uint32_t hash, size_t slots) {
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  hash ^= hash >> 16;
  return hash & (slots - 1);
}

// An entry's place in the table: its key's hash and its section's number together.
uint32_t EntrySlotHash(uint32_t keyHash, uint32_t section) { return keyHash ^ (section * 2654435769u); }

// The table slot that holds an item like this one, or the empty slot where it
// would go; the table is never full.
template <typename Slots, typename Same>
auto SlotOf(Slots& slots, uint32_t hash, Same same) -> decltype(&slots[0]) {
  for (size_t i = FirstSlot(hash, slots.size());; i = (i + 1) & (slots.size() - 1)) {
    if (slots[i] == 0 || same(slots[i] - 1)) return &slots[i];
  }
}

// The slot of the section of that name (hash being its NoCaseHash), or the
// empty one where it would go: the parse and the lookups share it.
template <typename Slots>
auto SectionSlot(Slots& slots, const std::vector<ProfileSection>& sections, std::string_view name, uint32_t hash) {
  return SlotOf(slots, hash, [&](uint32_t index) {
    const ProfileSection& held = sections[index];
    return held.hash == hash && SameNoCase(held.name, name);
  });
}

// Likewise for the key of an entry in a section.
template <typename Slots>
auto EntrySlot(Slots& slots, const std::vector<ProfileEntry>& entries, uint32_t section, std::string_view key,
               uint32_t hash) {
  return SlotOf(slots, EntrySlotHash(hash, section), [&](uint32_t index) {
    const ProfileEntry& held = entries[index];
    return held.hash == hash && held.section == section && SameNoCase(held.key, key);
  });
}

// Doubles a table once it is half full, so that probes stay short.
template <typename HashOf>
void MakeRoom(std::vector<uint32_t>& slots, size_t items, HashOf hashOf) {
  if ((items + 1) * 2 <= slots.size()) return;
  std::vector<uint32_t> larger(slots.empty() ? 64 : slots.size() * 2, 0);
  for (uint32_t held : slots) {
    if (held == 0) continue;
    size_t i = FirstSlot(hashOf(held - 1), larger.size());
    while (larger[i] != 0) i = (i + 1) & (larger.size() - 1);
    larger[i] = held;
  }
  slots.swap(larger);
}

class Parser {
 public:
  explicit Parser(ProfileText& profile) : profile_(profile) {}

  // The section that a section line opens; -1 for a repeat, whose lines are ignored.
  int64_t OpenSection(std::string_view name) {
    MakeRoom(profile_.sectionSlots, profile_.sections.size(),
             [this](uint32_t index) { return profile_.sections[index].hash; });
    uint32_t hash = NoCaseHash(name);
    uint32_t* slot = SectionSlot(profile_.sectionSlots, profile_.sections, name, hash);
    if (*slot != 0) return -1;
    *slot = static_cast<uint32_t>(profile_.sections.size()) + 1;
    profile_.sections.push_back(ProfileSection{name, profile_.entries.size(), 0, hash});
    return static_cast<int64_t>(profile_.sections.size()) - 1;
  }

  void AddEntry(uint32_t section, std::string_view key, std::string_view value) {
    MakeRoom(profile_.entrySlots, profile_.entries.size(), [this](uint32_t index) {
      const ProfileEntry& held = profile_.entries[index];
      return EntrySlotHash(held.hash, held.section);
    });
    uint32_t hash = NoCaseHash(key);
    uint32_t* slot = EntrySlot(profile_.entrySlots, profile_.entries, section, key, hash);
    if (*slot != 0) return;
    *slot = static_cast<uint32_t>(profile_.entries.size()) + 1;
    profile_.entries.push_back(ProfileEntry{key, value, section, hash});
    ++profile_.sections[section].entryCount;
  }

 private:
  ProfileText& profile_;
};

void Parse(ProfileText& profile) {
  const std::string& text = *profile.text;
  const char* at = text.data();
  const char* end = at + text.size();
  // Editors that save UTF-8 put a byte order mark first; the platform's reader skips it.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at += 3;
  Parser parser(profile);
  // Lines before the first section line form a section without a name, as on
  // the platform, so that a later "[]" is a repeat.
  int64_t current = parser.OpenSection(std::string_view());
  while (at < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
    const char* next = lineEnd ? lineEnd + 1 : end;
    if (!lineEnd) lineEnd = end;
    if (lineEnd > at && lineEnd[-1] == '\r') --lineEnd;

    const char* start = at;
    while (start < lineEnd && IsBlank(*start)) ++start;
    const char* close = nullptr;
    if (start < lineEnd && *start == '[') {
      // The name runs to the line's last "]", as the platform reads "[a]b]" as a]b.
      for (const char* c = lineEnd - 1; c > start; --c) {
        if (*c == ']') {
          close = c;
          break;
        }
      }
    }
    if (close) {
      current = parser.OpenSection(TrimmedName(start + 1, close));
    } else if (current >= 0) {
      const char* equals = static_cast<const char*>(std::memchr(start, '=', static_cast<size_t>(lineEnd - start)));
      if (equals) {
        parser.AddEntry(static_cast<uint32_t>(current), TrimmedName(start, equals), TrimmedName(equals + 1, lineEnd));
      }
    }
    at = next;
  }
}

}  // namespace

ProfileText ParseProfileText(const std::string& text) { return ParseProfileText(std::string(text)); }

ProfileText ParseProfileText(std::string&& text) {
  ProfileText profile;
  profile.text = std::make_shared<const std::string>(std::move(text));
  Parse(profile);
  return profile;
}

ProfileEntryRange EntriesOf(const ProfileText& profile, const ProfileSection& section) {
  const ProfileEntry* first = profile.entries.data() + section.firstEntry;
  return ProfileEntryRange{first, first + section.entryCount};
}

const ProfileSection* FindProfileSection(const ProfileText& profile, std::string_view name) {
  if (profile.sectionSlots.empty()) return nullptr;
  name = TrimmedName(name);
  const uint32_t* slot = SectionSlot(profile.sectionSlots, profile.sections, name, NoCaseHash(name));
  return *slot != 0 ? &profile.sections[*slot - 1] : nullptr;
}

const std::string_view* FindProfileValue(const ProfileText& profile, std::string_view section,
                                         std::string_view key) {
  const ProfileSection* found = FindProfileSection(profile, section);
  if (found == nullptr) return nullptr;
  uint32_t sectionIndex = static_cast<uint32_t>(found - profile.sections.data());
  key = TrimmedName(key);
  uint32_t hash = NoCaseHash(key);
  // A program's few entries lie side by side: read through, they cost no
  // jump into the table and back. A section with more has entries, so the
  // table is there.
  if (found->entryCount <= 16) {
    for (const ProfileEntry& held : EntriesOf(profile, *found))
      if (held.hash == hash && SameNoCase(held.key, key)) return &held.value;
    return nullptr;
  }
  const uint32_t* slot = EntrySlot(profile.entrySlots, profile.entries, sectionIndex, key, hash);
  return *slot != 0 ? &profile.entries[*slot - 1].value : nullptr;
}
