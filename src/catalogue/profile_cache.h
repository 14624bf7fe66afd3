// profile_cache.h: one parsed copy per profile file, re-read when the file changes.
//
// The catalogue is read key by key from the file on disk; parsing it once and
// checking its size and last-write stamp on every lookup keeps that exact
// while making a lookup a hash probe. Single-threaded, like the program.
#pragma once
#include <string>

#include "catalogue/profile_text.h"

// The parsed contents of the file as it is now; nullptr when the file cannot
// be read (missing, a folder, locked). The pointer is valid until the next call.
const ProfileText* CurrentProfileOf(const std::string& filePath);

// Drops every parsed copy, so that the next lookup reads its file again.
void ForgetParsedProfiles();
