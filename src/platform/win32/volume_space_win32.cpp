// volume_space_win32.cpp: volume_space.h through Kernel32's volume and free-space calls.
#include "platform/volume_space.h"

#include <windows.h>

#include "platform/win32/quiet_errors_win32.h"

VolumeSpace PlatformVolumeSpace(const std::string& existingFolder) {
  VolumeSpace space;
  QuietSystemErrors quiet;
  char root[MAX_PATH + 1] = "";
  if (GetVolumePathNameA(existingFolder.c_str(), root, sizeof root)) {
    space.root = root;
    if (!space.root.empty() && space.root.back() == '\\') space.root.pop_back();
  }
  // Of the three counts, the first is the user's: a quota can make it smaller than the disk's.
  ULARGE_INTEGER available;
  if (GetDiskFreeSpaceExA(existingFolder.c_str(), &available, nullptr, nullptr))
    space.freeBytes = static_cast<int64_t>(available.QuadPart);
  return space;
}
