// zip_extract_entry.cpp: streaming one entry into a temporary file, checking it, and moving it into place.
#include "installer/zip_extract_entry.h"

#include <vector>

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "installer/zip_damage.h"
#include "installer/zip_remove_old_file.h"
#include "installer/zip_temporary_output.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"

namespace {


bool WriteEmptyFile(const std::string& outputPath, bool noPrompt) {
  if (!RemoveOldFile(outputPath, noPrompt)) return false;
  FileOwner file(OpenFileHandle(outputPath, kCreateTruncated, kShareNone));
  if (!file.IsOpen()) SetupSettings.InstallSucceeded = false;
  return file.IsOpen();
}

}  // namespace

PieceOutcome InflateInto(unzFile archive, FileHandle file, std::vector<char>* piece, uint64_t* total) {
  *total = 0;
  for (;;) {
    int got = unzReadCurrentFile(archive, piece->data(), kZipPieceSize);
    if (got < 0) return kReadFailed;
    if (got == 0) return kAllRead;
    if (!WriteFileAt(file, static_cast<int64_t>(*total), piece->data(), got)) return kWriteFailed;
    *total += static_cast<uint64_t>(got);
  }
}

std::string CrcErrorText(const std::string& name) { return UiText(IDS_CRC_ERROR, {name}); }

bool ReportDamagedEntry(const std::string& name) {
  SetupSettings.InstallSucceeded = false;
  NoteDamagedEntry();
  ShowMessageBox(CrcErrorText(name), kBoxOk | kBoxIconExclamation);
  return false;
}

bool ExtractCurrentEntry(unzFile archive, const unz_file_info64& info, const std::string& name,
                         const std::string& folder, bool noPrompt, ZipStaging* staging) {
  std::string outputPath = folder + name;
  const int firstNumber = staging != nullptr ? staging->NextTemporaryNumber() : 0;
  if (info.uncompressed_size < 1) {
    if (staging == nullptr) return WriteEmptyFile(outputPath, noPrompt);
    std::string temporary;
    FileOwner file(CreateTemporaryBeside(outputPath, firstNumber, &temporary));
    if (!file.IsOpen()) {
      SetupSettings.InstallSucceeded = false;
      return false;
    }
    file.Close();
    staging->Staged(temporary, outputPath);
    return true;
  }
  if (unzOpenCurrentFile(archive) != UNZ_OK) return ReportDamagedEntry(name);

  std::string temporary;
  FileOwner file(CreateTemporaryBeside(outputPath, firstNumber, &temporary));
  if (!file.IsOpen()) {
    unzCloseCurrentFile(archive);
    SetupSettings.InstallSucceeded = false;
    return false;
  }
  // One piece for the whole run (everything here runs on the one UI thread):
  // a fresh block per entry is mapped and faulted in anew, which costs more
  // than writing a small entry.
  static std::vector<char> piece(kZipPieceSize);
  uint64_t total = 0;
  PieceOutcome outcome = InflateInto(archive, file.get(), &piece, &total);
  int closed = unzCloseCurrentFile(archive);
  bool damaged = outcome == kReadFailed || total != info.uncompressed_size || closed == UNZ_CRCERROR;
  bool whole = outcome == kAllRead && !damaged;
  // Most outputs are new: the open file is dated and renamed into place
  // through its handle, so it is not opened again by name for either.
  bool placed = false;
  if (whole) {
    DateOpenFile(file.get(), info.tmu_date);
    if (staging != nullptr) {
      file.Close();
      staging->Staged(temporary, outputPath);
      return true;
    }
    placed = MoveOpenFile(file.get(), outputPath);
  }
  file.Close();
  if (placed) return true;

  if (!whole) {
    DeleteOneFile(temporary);
    SetupSettings.InstallSucceeded = false;
    if (outcome != kWriteFailed) {
      NoteDamagedEntry();
      ShowMessageBox(CrcErrorText(name), kBoxOk | kBoxIconExclamation);
    }
    return false;
  }
  // The rename refuses a file that stands there: only then is the old one
  // removed, with its prompt, and the file moved by name.
  return PutTemporaryInPlace(temporary, outputPath, noPrompt);
}
