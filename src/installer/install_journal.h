// install_journal.h: the journal of one program's install transaction, kept beside its record until the transaction has ended.
//
// "<install folder>\installed\<name>.journal", named as the record is. A CR LF
// text, fields split by tabs, each line appended as its step begins (HACKING.md
// shows the lines). A journal that outlives its run tells the next run what
// to finish or undo; it is outside input then, and whoever acts on it holds
// every path to the program's folder.
#pragma once
#include <string>
#include <vector>

#include "platform/file_system.h"

struct JournalStagedFile {
  std::string temporary;  // the archive's file, whole and dated, under a temporary name
  std::string target;     // where the commit moves it
};

// One step of the commit: the file at target moves to backup (when something
// stands there), then the staged temporary moves to target. A removal has no
// temporary: the old release's file only moves to its backup.
struct JournalMove {
  std::string temporary;  // "" for a removal
  std::string target;
  std::string backup;     // "" when nothing stood at target
};

struct InstallJournal {
  std::string section;
  std::vector<std::string> madeFolders;  // parents before children
  std::vector<JournalStagedFile> staged;
  std::vector<JournalMove> moves;
  // What the uninstall entry says once the release is in place.
  bool hasEntry = false;
  std::string entryVersion;
  std::string entryIcon;
  std::string entrySetupCopy;
  bool committed = false;  // every move was made: the new release stands
  int damagedLines = 0;
};

// The journal's file for a section, beside its record.
std::string InstallJournalPath(const std::string& installFolder, const std::string& section);
// The journals left in the install folder, as paths.
std::vector<std::string> InstallJournalsIn(const std::string& installFolder);

bool ParseInstallJournal(const std::string& text, InstallJournal* journal);
// False when the file is missing, not a journal, or larger than
// kMostJournalBytes (files/read_bounds.h), which sets *tooLarge when given.
bool ReadInstallJournal(const std::string& path, InstallJournal* journal, bool* tooLarge = nullptr);

// The journal file while its transaction runs: each line written as it is told.
class JournalWriter {
 public:
  JournalWriter() = default;
  ~JournalWriter() { Close(); }
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Each writing call is false, and the rest with it, when the file cannot
  // be written or its line would take it past kMostJournalBytes.
  // Creates the file with its header and section line; false when it cannot.
  bool Begin(const std::string& path, const std::string& section);
  bool MadeFolder(const std::string& folder);
  bool Staged(const JournalStagedFile& file);
  // The commit's plan: held, and written at once by Flush, since no move may
  // begin before all of it stands.
  bool Move(const JournalMove& move);
  bool Entry(const std::string& version, const std::string& icon, const std::string& setupCopy);
  bool Committed();
  // What was held is written, and with toDisk all of it reaches the disk
  // (FlushFileBuffers: tens of milliseconds while an archive's data is still
  // being written out).
  bool Flush(bool toDisk);
  void Close();
  const std::string& Path() const { return path_; }

 private:
  bool Line(std::initializer_list<std::string> fields, bool hold = false);
  bool Write(const std::string& text);

  FileHandle file_ = kNoFile;
  std::string path_;
  int64_t offset_ = 0;
  std::string held_;  // lines not yet written
  bool broken_ = false;
};
