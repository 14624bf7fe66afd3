// posix_disk_space.h: the room free on the world's drives, for tests to arrange.
#pragma once
#include <cstdint>

// Drive letter's volume has this many bytes free from now on; -1 gives back
// the host's own figure for the folder the drive lies in.
void SetWorldFreeSpace(char letter, int64_t bytes);
