// folder_volume.cpp: the nearest existing ancestor of a folder, asked for its volume's room.
#include "files/folder_volume.h"

#include "files/file_helpers.h"
#include "text/text_helpers.h"

VolumeSpace FolderVolumeSpace(const std::string& folder) {
  std::string path = folder;
  while (!path.empty()) {
    while (path.size() > 1 && path.back() == '\\') path.pop_back();
    if (path == "\\") break;  // the current drive's root, not this path's
    // "C:" alone names the drive's current folder, not its root.
    const std::string probe = path.size() == 2 && path[1] == ':' ? path + "\\" : path;
    if (FolderExists(probe)) return PlatformVolumeSpace(WithTrailingBackslash(probe));
    const std::string::size_type last = path.rfind('\\');
    if (last == std::string::npos || last <= 1) break;
    path.resize(last);
  }
  return VolumeSpace();
}
