// program_transaction.h: one program installed as a whole release or not at all: its archive staged beside its places, then moved in at once under a journal.
//
// The staged walk (installer/zip_staging.h) writes every new file under a
// temporary name beside its target and tells each folder it makes before it
// makes it; the journal has a line for each. Nothing of the previous release
// changes until Commit, which plans every move (a backup name for each file
// that stands, the old release's files that the new one lacks), writes the
// plan, and only then moves: each old file to its backup, each new file to
// its place. "committed" follows the last move. A failure, Cancel or the end
// of the process before that leaves, or lets the next run put back, the
// previous release exactly as it was; after it the next run only finishes.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "installer/install_journal.h"
#include "installer/zip_staging.h"

class ProgramTransaction : public ZipStaging {
 public:
  // The journal lies in installFolder's record folder; section names it.
  ProgramTransaction(const std::string& installFolder, const std::string& section);
  // One that was neither committed nor rolled back rolls back.
  ~ProgramTransaction();
  ProgramTransaction(const ProgramTransaction&) = delete;
  ProgramTransaction& operator=(const ProgramTransaction&) = delete;

  // Writes the journal's first lines; false when it cannot be written, and
  // then nothing may be staged.
  bool Begin();

  void MadeFolder(const std::string& folder) override;
  int NextTemporaryNumber() override;
  void Staged(const std::string& temporary, const std::string& target) override;

  // Where target's new copy waits until the commit; target itself when it is
  // not staged (a file written straight into a folder the walk made).
  std::string PlaceOf(const std::string& target) const;
  // A file of the previous release that the new one lacks: it goes at the commit.
  void Remove(const std::string& target);
  // A text (the program's record) staged like the archive's files.
  bool StageText(const std::string& target, const std::string& text);

  // Moves the release in. A file that stands and cannot be moved away (in use)
  // asks Retry/Cancel as the extraction does; Cancel, or any move that fails,
  // rolls the whole program back. The uninstall entry's values go into the
  // journal first, so that a run that finishes this commit can write them.
  // True when the new release stands; the caller then writes what lies
  // outside the files and calls Finish.
  bool Commit(const std::string& entryVersion, const std::string& entryIcon, const std::string& entrySetupCopy);
  // Backups and the journal go.
  void Finish();
  // Everything staged and made goes and every backup is put back.
  void RollBack();
  // The commit was cut off as by the end of the process (SetCommitStepWatch).
  bool Abandoned() const { return abandoned_; }
  // Whether the journal could be written and nothing failed since.
  bool Usable() const { return usable_; }

 private:
  std::string installFolder_;
  std::string section_;
  JournalWriter writer_;
  InstallJournal journal_;  // what the journal says, kept in memory too
  std::unordered_map<std::string, std::string> stagedCopies_;  // lower-case target: its staged copy
  int nextNumber_ = 0;
  bool usable_ = false;
  bool ended_ = false;
  bool abandoned_ = false;
};

// Finishes or rolls back every journal that a run left in installFolder, so
// that no program is left half one release and half another. A journal's paths
// are outside input: each is acted on only inside the folders the catalogue
// copy names for its section (installer/uninstall_bounds.h) or, for its
// record, the record folder; one that names anything else is left as it is.
// A journal larger than kMostJournalBytes (files/read_bounds.h) is left too,
// as a damaged one: for each, the text of the box that says so.
std::vector<std::string> RecoverInstallJournals(const std::string& installFolder);

// For tests: told before each move of a commit, counted from 0; false stops the
// commit there as the end of the process would, leaving journal and files.
void SetCommitStepWatch(bool (*watch)(int step));
