// program_archive.cpp: a program's archive walked into its folder, and the shortcut to its executable.
#include "installer/program_archive.h"

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "files/run_log.h"
#include "installer/zip_entry_walk.h"
#include "platform/setup_toolkit.h"

std::string ProgramExecutableName(const std::string& archivePath, const std::string& executableName) {
  if (!executableName.empty()) return executableName;
  std::string name = FileNamePart(archivePath);
  name = name.size() < 4 ? std::string() : name.substr(0, name.size() - 4);
  return name + ".exe";
}

void InstallProgramArchive(const std::string& archivePath, const std::string& folder, const std::string& linkName,
                           const std::string& executableName, bool addIcons) {
  if (!FileExists(archivePath)) return;
  const std::string exeName = ProgramExecutableName(archivePath, executableName);
  WalkZipEntries(archivePath, folder, false, [&](unzFile archive, const ZipEntry& entry, const std::string& destination) {
    bool written = ExtractIfNewer(archive, entry, destination);
    if (!entry.isFolder) LogEvent((written ? "Wrote " : "Kept ") + entry.outputPath);
    // The shortcut goes to whatever stands there now, new copy or kept newer one.
    if (entry.name == exeName && !linkName.empty() && addIcons) {
      SettleZipWrites(entry);
      fCreateShellFolder(SetupSettings.StartMenuGroup);
      fCreateShellLink(SetupSettings.StartMenuGroup, linkName, LongPathName(entry.outputPath), "");
      LogEvent("Shortcut " + SetupSettings.StartMenuGroup + "\\" + linkName + " to " + entry.outputPath);
    }
  });
}
