// install_run_record.h: the install run's bookkeeping: each installed program's record written, its shared runtime files counted, its uninstall entry made.
//
// Runtime files are installed before the programs, once for all programs
// that need them; the run keeps what each runtime archive's install did and
// hands each program the part it needs once the program is installed.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "installer/install_record.h"
#include "installer/program_archive.h"
#include "installer/runtime_install.h"
#include "installer/uninstall_entry.h"

// A runtime entry a program needs, as the catalogue names it.
struct NeededRuntimeEntry {
  std::string urlKey;       // tells entries apart as the download plan does
  std::string installSpec;  // the entry's install specification
  std::string dllName;      // the catalogue's name of the file it puts in place, often ""
};

// What one program's install did, as the run saw it.
struct ProgramInstallFacts {
  std::string installFolder;  // the run's install folder, holding the records
  std::string section;
  std::string name;
  std::string version;
  std::string pin;       // the archive's pin as FilePinText gives it, "" when not pinned
  // The archive installed is the catalogue's release; false when an older
  // copy in the download folder stood in for a fetch that failed.
  bool catalogueRelease = true;
  std::string folder;    // the program's folder as the catalogue gives it, expanded
  ArchiveInstall archive;
  std::string executableName;  // the main executable's name in the program's folder (ProgramExecutableName)
  std::string linkName;  // the shortcut's name, when the archive made one
  std::string newRegKey;  // "" for none
  bool regKeyExisted = false;
  std::vector<NeededRuntimeEntry> runtimeEntries;
  std::string setupCopy;  // the install folder's copy of the setup
};

// The record a program will have once its install is in place, and where it goes.
struct ComposedRecord {
  std::string path;
  InstallRecord record;
  std::vector<std::string> newShared;  // runtime files new to the program's record
};

class InstallRunRecord {
 public:
  // A new run; groupExisted: the Start-menu group stood before the run made anything.
  void StartRun(bool groupExisted);
  // What a runtime archive's install did, under its entry's URL key.
  void NoteRuntimeInstall(const std::string& urlKey, const RuntimeInstallResult& result);
  // A program's record in two halves, for an install whose record is moved in
  // with its files: the record joined with the one it had, less the old
  // release's files that this one removed; then, once it stands, runtime files
  // new to its record counted once more in SharedDLLs, those the run put where
  // none stood marked as setup's, and its uninstall entry written. The
  // composed record always has a release line: the facts' version and pin
  // when catalogueRelease holds, else the one it had (empty when none), so
  // that /update tries a stand-in copy again.
  ComposedRecord ComposeRecord(const ProgramInstallFacts& facts, const std::vector<std::string>& removed) const;
  InstallRecord FinishRecord(const ProgramInstallFacts& facts, const ComposedRecord& composed);
  // What the uninstall entry says of the program with this record.
  static UninstallEntryFacts EntryFacts(const ProgramInstallFacts& facts, const InstallRecord& record);

 private:
  // The program's part of this run, before it is joined with what was recorded.
  InstallRecord FreshRecord(const ProgramInstallFacts& facts) const;

  bool groupExisted_ = true;
  std::map<std::string, RuntimeInstallResult> runtime_;
};
