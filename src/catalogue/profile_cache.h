// profile_cache.h: one parsed copy per profile file, re-read when the file changes.
//
// The catalogue is read key by key from the file on disk; parsing it once and
// checking its size and last-write stamp on every lookup keeps that exact
// while making a lookup a hash probe. A loop that reads many keys in one go
// (the list's fill, the download plan) pins the file for its length: the file
// is checked once, at the pin's first lookup, and not again until the pin
// ends, so the loop sees one version of it. Single-threaded, like the program.
#pragma once
#include <string>

#include "catalogue/profile_text.h"

// The parsed contents of the file as it is now, or as it was at the first
// lookup inside a pin of that path; nullptr when the file cannot be read
// (missing, a folder, locked) or is larger than kMostCatalogueBytes
// (files/read_bounds.h). The pointer is valid until the next call, or
// inside a pin of that path until the pin ends.
const ProfileText* CurrentProfileOf(const std::string& filePath);

// Drops every parsed copy, so that the next lookup reads its file again,
// inside a pin or not.
void ForgetParsedProfiles();

// While it lives, lookups of filePath (the same text) trust the check made at
// the first of them. A pin of a path that an outer pin holds adds nothing;
// pins of other paths are independent.
class ProfilePin {
 public:
  explicit ProfilePin(const std::string& filePath);
  ~ProfilePin();
  ProfilePin(const ProfilePin&) = delete;
  ProfilePin& operator=(const ProfilePin&) = delete;
};
