// program_archive.cpp: a program's archive walked into its folder, and the shortcut to its executable.
#include "installer/program_archive.h"

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "files/run_log.h"
#include "installer/program_transaction.h"
#include "installer/zip_entry_walk.h"
#include "platform/file_system.h"
#include "platform/setup_toolkit.h"

std::string ProgramExecutableName(const std::string& archivePath, const std::string& executableName) {
  if (!executableName.empty()) return executableName;
  std::string name = FileNamePart(archivePath);
  name = name.size() < 4 ? std::string() : name.substr(0, name.size() - 4);
  return name + ".exe";
}

void InstallProgramArchive(const std::string& archivePath, const std::string& folder, const std::string& linkName,
                           const std::string& executableName, bool addIcons, ArchiveInstall* done) {
  if (!FileExists(archivePath)) return;
  const std::string exeName = ProgramExecutableName(archivePath, executableName);
  ArchiveInstall ignored;
  ArchiveInstall& did = done != nullptr ? *done : ignored;
  WalkZipEntries(
      archivePath, folder, false,
      [&](unzFile archive, const ZipEntry& entry, const std::string& destination) {
        did.folder = destination;
        if (did.progress) did.progress(entry.number, entry.entries);
        ArchiveFile file;
        file.path = entry.outputPath;
        // Only a runtime archive asks: an extra lookup per entry is what the walk is tuned to avoid.
        if (did.askExisted && !entry.isFolder) file.existedBefore = !entry.knownAbsent && FileExists(entry.outputPath);
        bool written = ExtractIfNewer(archive, entry, destination);
        if (!entry.isFolder) {
          LogEvent((written ? "Wrote " : "Kept ") + entry.outputPath);
          file.written = written;
          if (done != nullptr) did.files.push_back(file);
        }
        if (entry.name == exeName) did.executable = entry.outputPath;
        // The shortcut goes to whatever stands there now, new copy or kept newer
        // one; a transaction makes it after its commit, when all is in place.
        if (entry.name == exeName && !linkName.empty() && addIcons) {
          did.linkName = linkName;
          if (did.transaction == nullptr) {
            SettleZipWrites(entry);
            MakeProgramShortcut(&did);
          }
        }
      },
      done != nullptr ? &did.madeFolders : nullptr, did.transaction, did.meanwhile);
  if (done == nullptr) return;
  // The walk has settled its writers: every written file is in place (or staged) or was given up.
  std::vector<ArchiveFile> kept;
  for (ArchiveFile& file : did.files) {
    const std::string place = did.transaction != nullptr ? did.transaction->PlaceOf(file.path) : file.path;
    if (file.written && !ReadFileStamp(place, &file.size, &file.stamp)) continue;
    kept.push_back(file);
  }
  did.files.swap(kept);
}

void PlanProgramShortcut(ArchiveInstall* done) {
  if (done->linkName.empty() || done->executable.empty()) return;
  // Unknown counts as standing: a group is only ever removed on the word that setup made it.
  const std::string programs = StartMenuProgramsFolder();
  done->groupExisted = programs.empty() || FolderExists(programs + SetupSettings.StartMenuGroup);
  done->groupLooked = true;
  done->madeShortcut = true;
}

void MakeProgramShortcut(ArchiveInstall* done) {
  if (done->linkName.empty() || done->executable.empty()) return;
  if (!done->groupLooked) PlanProgramShortcut(done);
  fCreateShellFolder(SetupSettings.StartMenuGroup);
  done->madeShortcut =
      fCreateShellLink(SetupSettings.StartMenuGroup, done->linkName, LongPathName(done->executable), "") != 0;
  LogEvent("Shortcut " + SetupSettings.StartMenuGroup + "\\" + done->linkName + " to " + done->executable);
  done->linkName.clear();
}
