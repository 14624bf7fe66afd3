// file_sha256.h: a file's bytes fed to SHA-256 hashes, read once, piece by piece.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sha256.h"

// Adds the file's bytes from its start, at most `most` of them (-1: all), to
// each hash given (a null one is passed over), so that one read serves two
// hashes. *added is the count added. False when the file cannot be opened or a
// read fails before `most` bytes (-1: the end) were added; what was added stays.
bool HashFileBytes(const std::string& path, int64_t most, Sha256* first, Sha256* second, int64_t* added);

// The SHA-256 of the whole file; false when it cannot be read or the platform failed.
bool FileSha256(const std::string& path, Sha256Digest* digest);
