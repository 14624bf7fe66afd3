// zip_temporary_output.h: the temporary file an entry is written into beside its output, and its move into place.
#pragma once
#include <string>

#include "platform/file_system.h"
#include "platform/file_times.h"
#include "unzip.h"

// A new file under a free name beside outputPath ("~dz<n>.tmp", n counting up
// from firstNumber), so that moving it into place never crosses volumes; its
// handle may rename it. kNoFile, with path empty, when the folder refuses it.
FileHandle CreateTemporaryBeside(const std::string& outputPath, int firstNumber, std::string* path);

// The entry's date, taken as local time, as the UTC stamp to give its file;
// false when the entry has no usable date (the file keeps its own time then).
bool EntryDateUtc(const tm_unz& entryDate, SystemTime* utc);
// The entry's date set through the open handle: a move keeps it, so the
// output is not opened again to date it.
void DateOpenFile(FileHandle file, const tm_unz& entryDate);

// The slow way into place, for a whole temporary file whose rename found
// something at outputPath: the old file is removed (RemoveOldFile, with its box
// unless noPrompt) and the temporary file moved there by name. The temporary
// file is gone afterwards on every path; a move that fails clears
// InstallSucceeded. True when outputPath now holds the new file.
bool PutTemporaryInPlace(const std::string& temporary, const std::string& outputPath, bool noPrompt);
