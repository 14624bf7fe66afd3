// file_sha256.h: a file's bytes read once, piece by piece, for the hashes that take them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/sha256.h"

// Hands the file's bytes from its start, at most `most` of them (-1: all), to
// take in pieces, so that one read can serve two hashes. *added is the count
// handed over. False when the file cannot be opened or a read fails before
// `most` bytes (-1: the end) were handed over; what was handed over stays.
bool ReadFilePieces(const std::string& path, int64_t most, const std::function<void(const char*, size_t)>& take,
                    int64_t* added);

// The SHA-256 of the whole file; false when it cannot be read or the platform failed.
bool FileSha256(const std::string& path, Sha256Digest* digest);
