// zip_temporary_output.cpp: the temporary file beside an entry's output, its date, and its move into place by name.
#include "installer/zip_temporary_output.h"

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "installer/zip_entry_date.h"
#include "installer/zip_remove_old_file.h"
#include "files/date_time.h"

// Creating it only where nothing stands finds the name and opens it in one
// step; a name is looked at only when that fails, to tell a taken name (try
// the next) from a folder that refuses files (give up).
FileHandle CreateTemporaryBeside(const std::string& outputPath, int firstNumber, std::string* path) {
  std::string folder = DirectoryPart(outputPath);
  for (int n = firstNumber; n < firstNumber + 1000; ++n) {
    *path = folder + "~dz" + std::to_string(n) + ".tmp";
    FileHandle file = OpenFileHandle(*path, kCreateNew, kShareNone);
    if (file != kNoFile) return file;
    if (ReadPathAttributes(*path) == kInvalidAttributes) break;
  }
  path->clear();
  return kNoFile;
}

bool EntryDateUtc(const tm_unz& entryDate, SystemTime* utc) {
  DateTime date = ZipEntryDate(entryDate);
  SystemTime local;
  return date != 0 && DateTimeToSystemTime(date, &local) && LocalToUtc(local, utc);
}

void DateOpenFile(FileHandle file, const tm_unz& entryDate) {
  SystemTime utc;
  if (EntryDateUtc(entryDate, &utc)) WriteLastWriteUtcOf(file, utc);
}

bool PutTemporaryInPlace(const std::string& temporary, const std::string& outputPath, bool noPrompt) {
  if (!RemoveOldFile(outputPath, noPrompt)) {
    DeleteOneFile(temporary);
    return false;
  }
  if (!MoveOneFile(temporary, outputPath)) {
    DeleteOneFile(temporary);
    SetupSettings.InstallSucceeded = false;
    return false;
  }
  return true;
}
