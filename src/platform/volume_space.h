// volume_space.h: the volume a folder lies on, and how much room it has free for this user.
#pragma once
#include <cstdint>
#include <string>

struct VolumeSpace {
  // The volume's root as Windows names it, without its trailing backslash:
  // "C:", "\\server\share", or the folder a volume is mounted on. "" when it
  // cannot be told.
  std::string root;
  // The bytes this user may still write there (disk quotas counted); -1 when
  // it cannot be told.
  int64_t freeBytes = -1;
};

// For a folder that exists (absolute, Windows form). A folder that is missing
// or cannot be read gives root "" and freeBytes -1.
VolumeSpace PlatformVolumeSpace(const std::string& existingFolder);
