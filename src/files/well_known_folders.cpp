// well_known_folders.cpp: the Windows and system folders and the drives, in folder form.
#include "files/file_helpers.h"

#include "platform/system_folders.h"
#include "text/text_helpers.h"

namespace {

// The platform's folder calls fill a buffer of this size; a folder that does
// not fit beside its NUL is a failed call.
const size_t kResultBufferSize = 255;

std::string AsFolder(const std::string& reported) {
  std::string folder = TrimAtNul(reported);
  if (folder.empty() || folder.size() >= kResultBufferSize) return "";
  return WithTrailingBackslash(folder);
}

std::string DriveRoot(int n) { return std::string(1, static_cast<char>('A' + n)) + ":\\"; }

}  // namespace

std::string WindowsFolder() { return AsFolder(PlatformWindowsDirectory()); }

std::string SystemFolder() { return AsFolder(PlatformSystemDirectory()); }

int16_t DriveTypeOf(int16_t n) {
  // Only A to Z name drives; anything else has no root, as the platform
  // reports for a root it cannot find.
  if (n < 0 || n > 'Z' - 'A') return static_cast<int16_t>(kDriveNoRootDir);
  return static_cast<int16_t>(PlatformDriveType(DriveRoot(n)));
}

std::string FirstFixedDrive() {
  for (int16_t n = 0; n <= 'Z' - 'A'; ++n) {
    if (DriveTypeOf(n) == static_cast<int16_t>(kDriveFixed)) return DriveRoot(n);
  }
  return "C:\\";
}
