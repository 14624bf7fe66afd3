// uninstall_restart_folders.cpp: whether a folder holds only what goes by the next restart, and its own request to go then.
#include "installer/uninstall_restart_folders.h"

#include <algorithm>
#include <vector>

#include "files/run_log.h"
#include "installer/uninstall_bounds.h"
#include "installer/uninstall_program.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "text/text_helpers.h"

namespace {

// More than a folder left by files in use holds: a fuller one stays as it is.
const size_t kMostEntries = 1024;

bool Listed(const std::vector<std::string>& paths, const std::string& path) {
  return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) {
    return EqualNoCase(WithTrailingBackslash(p), WithTrailingBackslash(path));
  });
}

}  // namespace

bool ScheduleFolderEmptiedByRestart(const std::string& folder, const std::string& runningCopy,
                                    UninstallOutcome* outcome) {
  const std::string inside = WithTrailingBackslash(folder);
  const std::vector<std::string> files = PlatformListFiles(inside, kMostEntries);
  const std::vector<std::string> folders = PlatformListSubfolders(inside, kMostEntries);
  if (files.size() + folders.size() >= kMostEntries) return false;
  for (const std::string& name : files) {
    const std::string path = inside + name;
    if (!EqualNoCase(path, runningCopy) && !Listed(outcome->scheduled, path)) return false;
  }
  for (const std::string& name : folders) {
    if (!Listed(outcome->scheduledFolders, inside + name)) return false;
  }
  if (!ScheduleDeleteAtRestart(FolderPathOf(inside))) return false;
  outcome->scheduledFolders.push_back(inside);
  LogEvent("Folder " + inside + " is removed when Windows next starts, after the files in it");
  return true;
}
