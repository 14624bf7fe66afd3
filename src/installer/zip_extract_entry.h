// zip_extract_entry.h: writing the current entry of an open archive into place, whole or not at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/zip_staging.h"
#include "platform/file_system.h"
#include "unzip.h"

// The size of the pieces an entry is inflated and written in; memory stays at
// this, whatever the size of the entry.
const uint32_t kZipPieceSize = 256 * 1024;

enum PieceOutcome { kAllRead, kReadFailed, kWriteFailed };

// Inflates the archive's open current entry into file from its start, through
// piece (kZipPieceSize bytes); total is what was written. The CRC is checked
// when the caller closes the entry.
PieceOutcome InflateInto(unzFile archive, FileHandle file, std::vector<char>* piece, uint64_t* total);

// The text of the box shown for a damaged entry (name with backslashes).
std::string CrcErrorText(const std::string& name);
// An entry whose data fails its length or CRC check, or that the archive lists
// but whose data cannot be opened (its local header is broken): the run is
// incomplete, it is counted, and the CRC box names it. Gives false.
bool ReportDamagedEntry(const std::string& name);

// Writes the current entry of archive to folder + name (folder ends with a
// backslash). The caller has decided that the entry is to be written; a file
// that stands at the output path is replaced.
//
// A non-empty entry is inflated piece by piece into a temporary file in the
// output's folder. Only when every byte arrived and the CRC-32 matches is the
// old file removed (RemoveOldFile with noPrompt) and the new one moved into
// place, stamped with the entry's date as local time. A damaged entry (CRC
// mismatch, short or failed read) shows the CRC error box, clears
// InstallSucceeded and leaves any old file as it was. An entry that cannot be
// opened is skipped silently; an output that cannot be created, written or
// moved into place clears InstallSucceeded without a message. An empty entry
// gives an empty file with the time of its creation. The temporary file is
// gone on every path. True when the output path now holds the entry.
//
// Given staging, the whole, dated file stays under its temporary name and is
// handed to staging instead (an empty entry too); nothing is removed or moved,
// so no box but the CRC one comes. True when it was staged.
bool ExtractCurrentEntry(unzFile archive, const unz_file_info64& info, const std::string& name,
                         const std::string& folder, bool noPrompt = false, ZipStaging* staging = nullptr);
