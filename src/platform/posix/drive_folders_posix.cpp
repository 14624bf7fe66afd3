// drive_folders_posix.cpp: each drive's current folder and folder listings in the posix world.
#include "platform/drive_folders.h"

#include <sys/stat.h>

#include <map>

#include "platform/file_system.h"
#include "platform/posix/host_files_posix.h"
#include "platform/posix/posix_world.h"
#include "platform/posix/posix_world_internal.h"
#include "platform/system_folders.h"

namespace {

// The current folders of the drives other than the current one, as Windows
// keeps them; a folder that has gone since counts as the drive's root.
std::map<char, std::string> driveFolders;

// Changes ASCII letters only, whatever the locale; other characters come back as they are, so
// callers check the range themselves.
char UpperLetter(char letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; }

bool IsFolder(const std::string& windowsPath) {
  struct stat info;
  return StatWorldPath(windowsPath, &info) && S_ISDIR(info.st_mode);
}

}  // namespace

std::string PlatformDriveFolder(char letter) {
  letter = UpperLetter(letter);
  if (letter < 'A' || letter > 'Z') return std::string();
  const std::string root = std::string(1, letter) + ":\\";
  // Tested before any remembered folder, so a missing drive gives "" even when driveFolders still
  // has an entry for it.
  if (PlatformDriveType(root) == kDriveNoRootDir || !IsFolder(root)) return std::string();
  const std::string& here = WorldCurrentDirectory();
  // The current directory wins over driveFolders, whose entry for this drive may date from when
  // another drive was current.
  if (!here.empty() && UpperLetter(here[0]) == letter && IsFolder(here)) return here;
  std::map<char, std::string>::const_iterator found = driveFolders.find(letter);
  // A vanished folder's entry is passed over but not erased, so it counts again if the folder
  // comes back.
  if (found != driveFolders.end() && IsFolder(found->second)) return found->second;
  return root;
}

bool PlatformSetDriveFolder(const std::string& folder) {
  // Demands a drive and a backslash: "D:\" passes, while "D:", "D:Games" and "D:/Games" are
  // refused.
  if (folder.size() < 3 || folder[1] != ':' || folder[2] != '\\') return false;
  const std::string full = WorldFullPath(folder);
  if (full.empty() || !IsFolder(full)) return false;
  const std::string& here = WorldCurrentDirectory();
  const char letter = UpperLetter(full[0]);
  // On the current drive the map stays untouched; for another drive only the map changes, under
  // the upper-case letter.
  if (!here.empty() && UpperLetter(here[0]) == letter) return PlatformSetCurrentDirectory(full);
  driveFolders[letter] = full;
  return true;
}

std::vector<std::string> PlatformListSubfolders(const std::string& folder, size_t maxCount) {
  std::vector<std::string> names;
  // The callback tests the limit only after adding a name, so a maxCount of 0 would otherwise let
  // one through.
  if (maxCount == 0) return names;
  const std::string host = HostPathOf(folder);
  if (host.empty()) return names;
  std::string prefix = folder;
  // "D:\" stays as it is and "D:\Games" gains a backslash, so that a name can be appended
  // directly.
  if (prefix.empty() || (prefix.back() != '\\' && prefix.back() != '/')) prefix += '\\';
  HostEachName(host, [&](const std::string& name) {
    struct stat info;
    if (HostStat(host + "/" + name, &info) != 0 || !S_ISDIR(info.st_mode)) return true;
    const uint32_t attributes = ReadPathAttributes(prefix + name);
    // kInvalidAttributes has every bit set, the hidden one included; without the first test a
    // subfolder whose attributes cannot be read would be dropped as hidden.
    if (attributes == kInvalidAttributes || (attributes & kAttrHidden) == 0) names.push_back(name);
    return names.size() < maxCount;
  });
  return names;
}

std::vector<std::string> PlatformListFiles(const std::string& folder, size_t maxCount) {
  std::vector<std::string> names;
  if (maxCount == 0) return names;
  const std::string host = HostPathOf(folder);
  if (host.empty()) return names;
  HostEachName(host, [&](const std::string& name) {
    struct stat info;
    // Attributes are not consulted here, which is why hidden files are listed too.
    if (HostStat(host + "/" + name, &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
    return names.size() < maxCount;
  });
  return names;
}

bool PlatformListFolderEntries(const std::string& folder, size_t maxCount, std::vector<FolderEntry>* entries) {
  entries->clear();
  const std::string host = HostPathOf(folder);
  if (host.empty()) return false;
  bool ok = true;
  int listed = HostEachName(host, [&](const std::string& name) {
    struct stat info;
    if (entries->size() >= maxCount || HostLstat(host + "/" + name, &info) != 0) {
      ok = false;
      return false;
    }
    FolderEntry entry;
    entry.name = name;
    entry.isFolder = S_ISDIR(info.st_mode);
    entry.isLink = S_ISLNK(info.st_mode);
    entries->push_back(entry);
    return true;
  });
  return ok && listed == 0;
}
