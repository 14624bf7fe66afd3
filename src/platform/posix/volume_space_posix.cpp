// volume_space_posix.cpp: POSIX implementation of volume_space.h: each drive of the world is a volume, its room the host's unless a test sets it.
#include "platform/volume_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <map>
#include <mutex>

#include "platform/posix/posix_disk_space.h"
#include "platform/posix/posix_world.h"

namespace {

std::mutex setLock;
std::map<char, int64_t> setFree;

char UpperLetter(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

}  // namespace

void SetWorldFreeSpace(char letter, int64_t bytes) {
  std::lock_guard<std::mutex> hold(setLock);
  if (bytes < 0) {
    setFree.erase(UpperLetter(letter));
  } else {
    setFree[UpperLetter(letter)] = bytes;
  }
}

VolumeSpace PlatformVolumeSpace(const std::string& existingFolder) {
  VolumeSpace space;
  const std::string host = HostPathOf(existingFolder);
  struct stat facts;
  if (host.empty() || stat(host.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode)) return space;
  const char letter = UpperLetter(existingFolder[0]);
  space.root = std::string(1, letter) + ":";
  {
    std::lock_guard<std::mutex> hold(setLock);
    auto set = setFree.find(letter);
    if (set != setFree.end()) {
      space.freeBytes = set->second;
      return space;
    }
  }
  struct statvfs volume;
  if (statvfs(host.c_str(), &volume) == 0)
    space.freeBytes = static_cast<int64_t>(volume.f_bavail) * static_cast<int64_t>(volume.f_frsize);
  return space;
}
