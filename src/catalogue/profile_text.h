// profile_text.h: a profile (INI) text parsed into sections and entries for fast lookup.
//
// A UTF-8 byte order mark at the start is skipped. Lines end with LF, CR LF or
// the end of the text. A line whose first non-blank character is "[" and that
// holds a "]" after it opens the section named by the text up to the line's
// last "]"; the lines with an "=" up to the next section line are its
// entries: the key is the text before the first "=", the value the text after
// it. Names and values end at a NUL byte and lose their blanks (spaces and
// tabs) at both ends. Lines before the first section line belong to a section
// without a name; lines without "=" belong to nothing. Names compare without
// regard to ASCII case; when a section or a key within its section occurs
// again, the first occurrence counts and the later one is ignored whole. Any
// bytes parse; nothing fails.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Names and values point into the parsed text, which the profile shares, so
// that a copy or a move of the profile leaves them good.
struct ProfileEntry {
  std::string_view key;
  std::string_view value;
  uint32_t section;  // its index in sections
  uint32_t hash;     // of the key, without regard to case
};

struct ProfileSection {
  std::string_view name;
  // Its entries, in the order written: entries[firstEntry, firstEntry + entryCount).
  size_t firstEntry;
  size_t entryCount;
  uint32_t hash;
};

// One array of sections and one of entries, each found through a table of
// their numbers by hash: a 10,000-program catalogue parses in one pass with
// a few allocations, where a table of strings per section took one per name.
struct ProfileText {
  std::shared_ptr<const std::string> text;
  std::vector<ProfileSection> sections;  // the nameless one (lines before any section) first
  std::vector<ProfileEntry> entries;
  std::vector<uint32_t> sectionSlots;  // open addressing: a section's index + 1, or 0
  std::vector<uint32_t> entrySlots;    // likewise for entries, by section and key
};

ProfileText ParseProfileText(const std::string& text);
ProfileText ParseProfileText(std::string&& text);

// A section's entries, in the order written, for a range-for.
struct ProfileEntryRange {
  const ProfileEntry* first;
  const ProfileEntry* last;
  const ProfileEntry* begin() const { return first; }
  const ProfileEntry* end() const { return last; }
};
ProfileEntryRange EntriesOf(const ProfileText& profile, const ProfileSection& section);

// The section of that name, or nullptr; the name is read like the file's: up
// to a NUL, without blanks at the ends, in any case.
const ProfileSection* FindProfileSection(const ProfileText& profile, std::string_view name);
// The value of key in section; nullptr when either is missing. The names are
// read like the file's. The pointer lives as long as the ProfileText.
const std::string_view* FindProfileValue(const ProfileText& profile, std::string_view section,
                                         std::string_view key);
