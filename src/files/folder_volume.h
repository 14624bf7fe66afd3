// folder_volume.h: the volume a folder lies on or will lie on, and its room, for a folder that may not exist yet.
#pragma once
#include <string>

#include "platform/volume_space.h"

// PlatformVolumeSpace of the folder's nearest existing ancestor, the folder
// itself when it stands: an install folder is often made only by the run.
// Root "" and freeBytes -1 when no part of the path stands.
VolumeSpace FolderVolumeSpace(const std::string& folder);
