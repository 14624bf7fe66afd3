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
#include <string>
#include <unordered_map>

// Hashing and equality of names without regard to ASCII case, so that a
// lookup needs no lower-cased copy of the caller's name.
struct NoCaseHash {
  size_t operator()(const std::string& name) const;
};
struct NoCaseEqual {
  bool operator()(const std::string& a, const std::string& b) const;
};

typedef std::unordered_map<std::string, std::string, NoCaseHash, NoCaseEqual> ProfileEntries;

struct ProfileText {
  // Section name -> (key name -> value); names as first written, trimmed.
  std::unordered_map<std::string, ProfileEntries, NoCaseHash, NoCaseEqual> sections;
};

ProfileText ParseProfileText(const std::string& text);

// The value of key in section; nullptr when either is missing. The names are
// read like the file's: up to a NUL, without blanks at the ends, in any case.
// The pointer lives as long as the ProfileText.
const std::string* FindProfileValue(const ProfileText& profile, const std::string& section,
                                    const std::string& key);
