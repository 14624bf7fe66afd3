// system_folders_posix.cpp: the well-known folders, drives and current directory of the posix world.
#include "platform/system_folders.h"

#include <sys/stat.h>

#include "platform/posix/host_files_posix.h"
#include "platform/posix/posix_world.h"
#include "platform/posix/posix_world_internal.h"

// Answers folder and drive questions from fixed Windows paths and from the host directories that
// stand for the world's drives. Paths are turned into host paths and checked with HostStat, while
// the current directory is kept by the world's own functions.
std::string PlatformWindowsDirectory() { return "C:\\Windows"; }

std::string PlatformSystemDirectory() { return "C:\\Windows\\System32"; }

// A fresh world makes this folder, as a new Windows installation has it.
std::string PlatformTempDirectory() { return "C:\\Windows\\Temp\\"; }

uint32_t PlatformDriveType(const std::string& root) {
  // Only the exact form "C:\" is accepted; "C:" has two characters and counts as no root.
  if (root.size() != 3 || root[1] != ':' || root[2] != '\\') return kDriveNoRootDir;
  char letter = root[0];
  if (letter >= 'a' && letter <= 'z') letter = letter - 'a' + 'A';
  if (letter < 'A' || letter > 'Z') return kDriveNoRootDir;
  // A nonzero override wins before the disk is looked at, so such a drive needs no host directory.
  if (unsigned type = WorldDriveTypeOverride(letter)) return type;
  struct stat info;
  std::string host = WorldRoot() + "/" + std::string(1, letter);
  return HostStat(host, &info) == 0 && S_ISDIR(info.st_mode) ? kDriveFixed : kDriveNoRootDir;
}

bool PlatformLongPathName(const std::string& path, std::string* longPath) {
  // The world has no short names: an existing path is its own long form.
  std::string host = HostPathOf(path);
  struct stat info;
  if (host.empty() || HostStat(host, &info) != 0) return false;
  *longPath = path;
  return true;
}

std::string PlatformCurrentDirectory() { return WorldCurrentDirectory(); }

bool PlatformSetCurrentDirectory(const std::string& path) {
  std::string full = WorldFullPath(path);
  std::string host = HostPathOf(full);
  struct stat info;
  if (host.empty() || HostStat(host, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // Reached only once the folder is known to exist, so a failed call keeps the old directory.
  SetWorldCurrentDirectory(full);
  return true;
}
