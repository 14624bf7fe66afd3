// program_archive.h: installing one program's archive into its folder, with its Start-menu shortcut.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The main executable's entry name: executableName when not empty, else the
// archive's file name less its last four characters, followed by ".exe"
// (game.zip gives game.exe; a name shorter than four characters gives ".exe").
std::string ProgramExecutableName(const std::string& archivePath, const std::string& executableName);

// One file entry of an installed archive, as the install left it.
struct ArchiveFile {
  std::string path;
  bool written = false;       // false: a newer file stood there and was kept
  bool existedBefore = true;  // only asked when ArchiveInstall::askExisted
  int64_t size = 0;           // of a written file, read once the walk has settled
  int64_t stamp = 0;
};

// What installing one archive did, for its install record.
class ProgramTransaction;

struct ArchiveInstall {
  bool askExisted = false;  // set by the caller: look whether each file stood there before
  // Set by the caller: the walk is staged into this transaction, nothing moves
  // into place, and the shortcut waits for MakeProgramShortcut after the commit.
  ProgramTransaction* transaction = nullptr;
  std::string folder;       // the walk's folder, long form with a trailing backslash
  std::vector<ArchiveFile> files;
  std::vector<std::string> madeFolders;  // parents before children
  bool madeShortcut = false;
  bool groupExisted = true;  // the shortcut's group stood before the shortcut was made
  std::string executable;    // the main executable's path, "" when the archive held none
  std::string linkName;      // in a staged walk, the shortcut still to make ("" for none)
  bool groupLooked = false;  // groupExisted was read before the commit (PlanProgramShortcut)
  // Set by the caller: work that overlaps the writers' once the walk has handed every entry on.
  std::function<void()> meanwhile;
  // Set by the caller: told of each entry the walk reaches, its number from 1
  // and the archive's count of entries, on the walk's (the UI) thread.
  std::function<void(int64_t number, int64_t entries)> progress;
};

// Extracts the whole archive into folder, replacing only files older than the
// archive's copies (RemoveOldFile's box is allowed). For the entry whose name
// equals the executable name exactly, written or not, and when linkName is
// not empty and addIcons (the wizard's "add icons" check box) is set, the
// group SetupSettings.StartMenuGroup is made and a shortcut linkName to the
// installed file is put into it. A missing archive does nothing. Failures of
// the group or shortcut are not reported. Given done, it is told what the
// install did; a file a writer could not put in place is not in it.
void InstallProgramArchive(const std::string& archivePath, const std::string& folder, const std::string& linkName,
                           const std::string& executableName, bool addIcons, ArchiveInstall* done = nullptr);

// Before the commit of a staged walk, for the record that moves in with it:
// whether the group stands, and the shortcut counted as made.
void PlanProgramShortcut(ArchiveInstall* done);
// After the commit: the shortcut the walk found the executable for, made as
// an unstaged walk makes it.
void MakeProgramShortcut(ArchiveInstall* done);
