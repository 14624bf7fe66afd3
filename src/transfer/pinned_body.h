// pinned_body.h: hashing a pinned file's body while it arrives, and checking copies against the pin.
//
// The hash always holds the bytes of Pinned.File from offset 0 to
// Pinned.Length, in order. A body from 0 starts it over; a 206 that continues
// a part brings it to the part's end first, with what a check of the cached
// copy read before the request, or else by reading the part once. Every body
// byte written is added as it is written, so the end of the body needs no
// second read of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/transfer_state.h"

// The file of this DownloadFile call has a pin (a damaged one too).
bool IsPinned(const TransferState& t);

// Before a request: reads the cached copy once, keeping its bytes in the body
// hash for a 206 that continues it, and tells whether the whole copy matches the pin.
bool CachedCopyMatchesPin(TransferState& t, const std::string& file);

// A body written into file from offset 0: the hash starts over.
void StartBodyHash(TransferState& t, const std::string& file);
// A 206 continues file at offset: the hash is brought to its first offset bytes.
void ResumeBodyHash(TransferState& t, const std::string& file, int64_t offset);
// Body bytes just written at offset; `written`: the write succeeded.
void HashWrittenBytes(TransferState& t, int64_t offset, const char* data, size_t size, bool written);

// At the body's end: the hash holds exactly file's bytes and they match the
// pin. The hash is empty afterwards.
bool BodyMatchesPin(TransferState& t, const std::string& file);

// A copy read whole (offline copies, a copy the server calls current).
bool FileMatchesPin(const FilePin& pin, const std::string& file);
