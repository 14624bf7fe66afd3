// zip_extract_entry.cpp: streaming one entry into a temporary file, checking it, and moving it into place.
#include "installer/zip_extract_entry.h"

#include <vector>

#include "app/setup_settings.h"
#include "installer/file_helpers.h"
#include "installer/zip_entry_date.h"
#include "installer/zip_remove_old_file.h"
#include "platform/file_system.h"
#include "platform/file_times.h"
#include "platform/message_box.h"
#include "transfer/date_time.h"

namespace {

// A new file under a free name beside the output, so that moving it into
// place never crosses volumes. Creating it only where nothing stands finds the
// name and opens it in one step; a name is looked at only when that fails, to
// tell a taken name (try the next) from a folder that refuses files (give up).
FileHandle CreateTemporaryBeside(const std::string& outputPath, std::string* path) {
  std::string folder = DirectoryPart(outputPath);
  for (int n = 0; n < 1000; ++n) {
    *path = folder + "~dz" + std::to_string(n) + ".tmp";
    FileHandle file = OpenFileHandle(*path, kCreateNew, kShareNone);
    if (file != kNoFile) return file;
    if (ReadPathAttributes(*path) == kInvalidAttributes) break;
  }
  path->clear();
  return kNoFile;
}

// The entry's date, taken as local time, set through the open handle: the
// move keeps it, so the output is not opened again to date it.
void DateOpenFile(FileHandle file, const tm_unz& entryDate) {
  DateTime date = ZipEntryDate(entryDate);
  SystemTime local, utc;
  if (date == 0 || !DateTimeToSystemTime(date, &local) || !LocalToUtc(local, &utc)) return;
  WriteLastWriteUtcOf(file, utc);
}

// The copy keeps the temporary file in place until the output holds all of it.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
  if (MoveOneFile(from, to)) return true;
  DeleteOneFile(from);
  return false;
}

enum PieceOutcome { kAllRead, kReadFailed, kWriteFailed };

PieceOutcome InflateInto(unzFile archive, FileHandle file, uint64_t* total) {
  // One piece for the whole run (everything runs on the one UI thread): a
  // fresh block per entry is mapped and faulted in anew, which costs more
  // than writing a small entry.
  static std::vector<char> piece(kZipPieceSize);
  *total = 0;
  for (;;) {
    int got = unzReadCurrentFile(archive, piece.data(), kZipPieceSize);
    if (got < 0) return kReadFailed;
    if (got == 0) return kAllRead;
    if (!WriteFileAt(file, static_cast<int64_t>(*total), piece.data(), got)) return kWriteFailed;
    *total += static_cast<uint64_t>(got);
  }
}

bool WriteEmptyFile(const std::string& outputPath, bool noPrompt) {
  if (!RemoveOldFile(outputPath, noPrompt)) return false;
  FileOwner file(OpenFileHandle(outputPath, kCreateTruncated, kShareNone));
  if (!file.IsOpen()) SetupSettings.InstallSucceeded = false;
  return file.IsOpen();
}

}  // namespace

std::string CrcErrorText(const std::string& name) { return "CRC error in file \"" + name + "\""; }

bool ExtractCurrentEntry(unzFile archive, const unz_file_info64& info, const std::string& name,
                         const std::string& folder, bool noPrompt) {
  std::string outputPath = folder + name;
  if (info.uncompressed_size < 1) return WriteEmptyFile(outputPath, noPrompt);
  if (unzOpenCurrentFile(archive) != UNZ_OK) return false;

  std::string temporary;
  FileOwner file(CreateTemporaryBeside(outputPath, &temporary));
  if (!file.IsOpen()) {
    unzCloseCurrentFile(archive);
    SetupSettings.InstallSucceeded = false;
    return false;
  }
  uint64_t total = 0;
  PieceOutcome outcome = InflateInto(archive, file.get(), &total);
  int closed = unzCloseCurrentFile(archive);
  bool damaged = outcome == kReadFailed || total != info.uncompressed_size || closed == UNZ_CRCERROR;
  bool whole = outcome == kAllRead && !damaged;
  // Most outputs are new: the open file is dated and renamed into place
  // through its handle, so it is not opened again by name for either.
  bool placed = false;
  if (whole) {
    DateOpenFile(file.get(), info.tmu_date);
    placed = MoveOpenFile(file.get(), outputPath);
  }
  file.Close();
  if (placed) return true;

  if (!whole) {
    DeleteOneFile(temporary);
    SetupSettings.InstallSucceeded = false;
    if (outcome != kWriteFailed) ShowMessageBox(CrcErrorText(name), kBoxOk | kBoxIconExclamation);
    return false;
  }
  // The rename refuses a file that stands there: only then is the old one
  // removed, with its prompt, and the file moved by name.
  if (!RemoveOldFile(outputPath, noPrompt)) {
    DeleteOneFile(temporary);
    return false;
  }
  if (!MoveIntoPlace(temporary, outputPath)) {
    SetupSettings.InstallSucceeded = false;
    return false;
  }
  return true;
}
