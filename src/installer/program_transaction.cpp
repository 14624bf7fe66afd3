// program_transaction.cpp: staging, the commit's moves under the journal, rolling back, and what the next run finishes or undoes.
#include "installer/program_transaction.h"

#include <unordered_map>

#include "files/file_helpers.h"
#include "files/read_bounds.h"
#include "files/run_log.h"
#include "installer/install_record.h"
#include "installer/uninstall_bounds.h"
#include "installer/uninstall_entry.h"
#include "installer/zip_remove_old_file.h"
#include "installer/zip_temporary_output.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "settings/restart_needed.h"
#include "settings/setup_settings.h"
#include "text/text_helpers.h"
#include "platform/ui_text.h"

namespace {

bool (*commitStepWatch)(int step) = nullptr;

// A folder's files, read to empty a folder the transaction made; more than a
// program's archive could hold is not expected there.
const size_t kMostFilesInMadeFolder = 1000000;

bool GoesOn(int step) { return commitStepWatch == nullptr || commitStepWatch(step); }

// A free name beside target for its backup.
std::string FreeBackupName(const std::string& target, int* number) {
  const std::string folder = DirectoryPart(target);
  for (;;) {
    std::string name = folder + "~dzo" + std::to_string((*number)++) + ".tmp";
    if (ReadPathAttributes(name) == kInvalidAttributes) return name;
  }
}

// The old file makes room for the new one; one in use asks as the extraction
// does. False when the user chose Cancel.
bool MoveAway(const std::string& target, const std::string& backup) {
  return RetryWhileInUse(target, false, [&] { return MoveOneFile(target, backup); });
}

void DeleteIfThere(const std::string& path) {
  if (FileExists(path)) DeleteOneFile(path);
}

// Puts back what the journal's moves took away and removes what they and the
// staged walk brought, telling from what stands which moves were made: a
// staged copy still there was never moved; a backup still there still holds
// the old file.
void UndoJournal(const InstallJournal& journal) {
  std::unordered_map<std::string, bool> planned;
  for (auto move = journal.moves.rbegin(); move != journal.moves.rend(); ++move) {
    if (!move->temporary.empty()) planned[LowerCase(move->temporary)] = true;
    const bool backedUp = !move->backup.empty() && FileExists(move->backup);
    if (!move->temporary.empty() && FileExists(move->temporary)) {
      DeleteOneFile(move->temporary);
    } else if (!move->temporary.empty() && (move->backup.empty() || backedUp)) {
      // The new file stands at target, and target held no old one or holds it in the backup.
      DeleteIfThere(move->target);
    }
    if (backedUp && !FileExists(move->target)) MoveOneFile(move->backup, move->target);
  }
  for (const JournalStagedFile& file : journal.staged)
    if (planned.count(LowerCase(file.temporary)) == 0) DeleteIfThere(file.temporary);
  // Folders the walk made held nothing before: what is in them now is the new release's.
  for (auto folder = journal.madeFolders.rbegin(); folder != journal.madeFolders.rend(); ++folder) {
    const std::string path = WithTrailingBackslash(*folder);
    if (!FolderExists(path)) continue;
    for (const std::string& name : PlatformListFiles(path, kMostFilesInMadeFolder)) DeleteOneFile(path + name);
    RemoveOneFolder(FolderPathOf(path));
  }
}

// After "committed": the old files in the backups go; one still in use (a
// running program can be renamed, not deleted) goes at the next restart, which
// the run then reports as still needed.
void DropBackups(const InstallJournal& journal) {
  for (const JournalMove& move : journal.moves) {
    // Deleted first and looked at only when that fails: most backups go at once.
    if (move.backup.empty() || DeleteOneFile(move.backup) || !FileExists(move.backup)) continue;
    if (ScheduleDeleteAtRestart(move.backup)) {
      NoteRestartNeeded();
      LogEvent("The old " + move.target + " is in use: " + move.backup + " is removed when Windows next starts");
    } else {
      LogEvent("Kept " + move.backup + ": the old " + move.target + " is in use");
    }
  }
}

// Every path a journal names lies where its section's record may lead a
// removal, or is a file of the record folder (the record and its copies).
bool JournalInBounds(const std::string& installFolder, const InstallJournal& journal) {
  if (journal.section.empty() || journal.damagedLines > 0) return false;
  const UninstallBounds bounds = ReadUninstallBounds(installFolder, journal.section);
  const std::string records = InstallRecordFolder(installFolder);
  auto inProgram = [&](const std::string& path) {
    return PathInsideAny(path, bounds.folders) && !SetupOwnPath(installFolder, path) &&
           !EqualNoCase(WithTrailingBackslash(path), WithTrailingBackslash(installFolder));
  };
  auto inBounds = [&](const std::string& path) {
    if (path.empty()) return true;
    if (!path.empty() && path.back() != '\\' && EqualNoCase(DirectoryPart(path), records)) return true;
    return inProgram(path);
  };
  for (const std::string& folder : journal.madeFolders)
    if (!inProgram(folder)) return false;
  for (const JournalStagedFile& file : journal.staged)
    if (!inBounds(file.temporary) || !inBounds(file.target)) return false;
  for (const JournalMove& move : journal.moves)
    if (!inBounds(move.temporary) || !inBounds(move.target) || !inBounds(move.backup)) return false;
  return true;
}

// A finished commit whose run ended before its uninstall entry was written gets it now.
void WriteEntryAfterCommit(const std::string& installFolder, const InstallJournal& journal) {
  InstallRecord record;
  if (!journal.hasEntry || !ReadInstallRecord(InstallRecordPath(installFolder, journal.section), &record)) return;
  UninstallEntryFacts entry;
  entry.section = journal.section;
  entry.name = record.name;
  entry.version = journal.entryVersion;
  entry.installLocation = record.folder;
  entry.displayIcon = FileExists(journal.entryIcon) ? journal.entryIcon : std::string();
  entry.setupCopy = journal.entrySetupCopy;
  for (const RecordedFile& file : record.files) entry.writtenBytes += file.size;
  WriteUninstallEntry(entry);
}

}  // namespace

void SetCommitStepWatch(bool (*watch)(int step)) { commitStepWatch = watch; }

ProgramTransaction::ProgramTransaction(const std::string& installFolder, const std::string& section)
    : installFolder_(WithTrailingBackslash(installFolder)), section_(section) {
  journal_.section = section;
}

ProgramTransaction::~ProgramTransaction() {
  if (!ended_) RollBack();
}

bool ProgramTransaction::Begin() {
  // Only new files follow until the commit's plan, which reaches the disk
  // before anything that stood moves; a system crash before it leaves at
  // most temporary files beside an intact release.
  usable_ = writer_.Begin(InstallJournalPath(installFolder_, section_), section_) && writer_.Flush(false);
  if (!usable_) LogEvent("Could not write the journal " + writer_.Path());
  return usable_;
}

void ProgramTransaction::MadeFolder(const std::string& folder) {
  journal_.madeFolders.push_back(folder);
  if (!writer_.MadeFolder(folder)) usable_ = false;
}

int ProgramTransaction::NextTemporaryNumber() { return nextNumber_++; }

void ProgramTransaction::Staged(const std::string& temporary, const std::string& target) {
  journal_.staged.push_back({temporary, target});
  stagedCopies_[LowerCase(target)] = temporary;
  if (!writer_.Staged({temporary, target})) usable_ = false;
}

std::string ProgramTransaction::PlaceOf(const std::string& target) const {
  auto staged = stagedCopies_.find(LowerCase(target));
  return staged == stagedCopies_.end() ? target : staged->second;
}

void ProgramTransaction::Remove(const std::string& target) { journal_.moves.push_back({"", target, ""}); }

bool ProgramTransaction::StageText(const std::string& target, const std::string& text) {
  EnsureFolder(DirectoryPart(target));
  std::string temporary;
  FileOwner file(CreateTemporaryBeside(target, NextTemporaryNumber(), &temporary));
  if (!file.IsOpen()) return false;
  bool written = WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size()));
  file.Close();
  // Told even when it failed, so that a rollback takes it away.
  Staged(temporary, target);
  return written;
}

bool ProgramTransaction::Commit(const std::string& entryVersion, const std::string& entryIcon,
                                const std::string& entrySetupCopy) {
  if (!usable_) {
    RollBack();
    return false;
  }
  // The whole plan is written before the first move, so that the next run can
  // undo any prefix of it.
  std::vector<JournalMove> removals;
  removals.swap(journal_.moves);
  int backupNumber = 0;
  for (const JournalStagedFile& file : journal_.staged) {
    JournalMove move{file.temporary, file.target, ""};
    if (FileExists(file.target)) move.backup = FreeBackupName(file.target, &backupNumber);
    journal_.moves.push_back(move);
  }
  for (JournalMove& removal : removals) {
    if (!FileExists(removal.target)) continue;
    removal.backup = FreeBackupName(removal.target, &backupNumber);
    journal_.moves.push_back(removal);
  }
  bool planned = true;
  // The disk must hold the plan only when a file that stood is moved aside:
  // a fresh program's moves bring only new files, which a system crash can
  // cost but no release can lose.
  bool movesStanding = false;
  for (const JournalMove& move : journal_.moves) {
    planned = writer_.Move(move) && planned;
    movesStanding = movesStanding || !move.backup.empty();
  }
  journal_.hasEntry = true;
  journal_.entryVersion = entryVersion;
  journal_.entryIcon = entryIcon;
  journal_.entrySetupCopy = entrySetupCopy;
  if (!planned || !writer_.Entry(entryVersion, entryIcon, entrySetupCopy) || !writer_.Flush(movesStanding)) {
    LogEvent("Could not write the journal " + writer_.Path());
    RollBack();
    return false;
  }

  const int count = static_cast<int>(journal_.moves.size());
  for (int step = 0; step <= count; ++step) {
    if (!GoesOn(step)) {
      abandoned_ = true;
      ended_ = true;
      writer_.Close();
      return false;
    }
    if (step == count) break;
    const JournalMove& move = journal_.moves[step];
    if (!move.backup.empty() && !MoveAway(move.target, move.backup)) {
      LogEvent("Kept the installed release of " + section_ + ": " + move.target + " is in use");
      RollBack();
      return false;
    }
    if (!move.temporary.empty() && !MoveOneFile(move.temporary, move.target)) {
      LogEvent("Kept the installed release of " + section_ + ": " + move.target + " could not be put in place");
      RollBack();
      return false;
    }
  }
  journal_.committed = true;
  if (!writer_.Committed() || !writer_.Flush(movesStanding)) LogEvent("Could not write the journal " + writer_.Path());
  return true;
}

void ProgramTransaction::Finish() {
  if (ended_) return;
  if (!GoesOn(static_cast<int>(journal_.moves.size()) + 1)) {
    abandoned_ = true;
    ended_ = true;
    writer_.Close();
    return;
  }
  DropBackups(journal_);
  writer_.Close();
  DeleteOneFile(writer_.Path());
  ended_ = true;
}

void ProgramTransaction::RollBack() {
  if (ended_) return;
  UndoJournal(journal_);
  writer_.Close();
  DeleteIfThere(writer_.Path());
  ended_ = true;
  LogEvent("Rolled back " + section_ + ": the installed release stays as it was");
}

std::vector<std::string> RecoverInstallJournals(const std::string& installFolder) {
  const std::string folder = WithTrailingBackslash(installFolder);
  std::vector<std::string> tooLarge;
  for (const std::string& path : InstallJournalsIn(folder)) {
    InstallJournal journal;
    bool large = false;
    if (!ReadInstallJournal(path, &journal, &large) || !JournalInBounds(folder, journal)) {
      if (large) {
        tooLarge.push_back(UiText(IDS_JOURNAL_TOO_LARGE, {path, LargerThanReadText(kMostJournalBytes)}));
        LogEvent(tooLarge.back());
      } else {
        LogEvent("Left the journal " + path + ": it names what this setup may not touch");
      }
      continue;
    }
    if (journal.committed) {
      DropBackups(journal);
      WriteEntryAfterCommit(folder, journal);
      LogEvent("Finished the install of " + journal.section + " that an earlier run left");
    } else {
      UndoJournal(journal);
      LogEvent("Rolled back the install of " + journal.section + " that an earlier run left");
    }
    DeleteOneFile(path);
  }
  return tooLarge;
}
