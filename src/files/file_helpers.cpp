// file_helpers.cpp: existence tests, folder trees and long path names on the platform's file system.
#include "files/file_helpers.h"

#include "platform/file_system.h"
#include "platform/system_folders.h"
#include "text/text_helpers.h"

namespace {

// The fixed result buffer of the platform calls; a long form that does not
// fit beside its NUL is treated as a failed call.
const size_t kResultBufferSize = 255;

// The ANSI folder call takes names of at most MAX_PATH - 1 characters, so a
// longer prefix can never be created; skipping those keeps a huge text from
// costing a call per backslash.
const size_t kLongestFolderName = 259;

}  // namespace

bool FileExists(const std::string& path) {
  uint32_t attributes = ReadPathAttributes(path);
  return attributes != kInvalidAttributes && (attributes & kAttrDirectory) == 0;
}

bool FolderExists(const std::string& path) {
  uint32_t attributes = ReadPathAttributes(path);
  return attributes != kInvalidAttributes && (attributes & kAttrDirectory) != 0;
}

std::string EnsureFolder(const std::string& path) {
  std::string folder = WithTrailingBackslash(path);
  if (FolderExists(folder)) return folder;
  // Each prefix ending in a backslash is tried; drive roots, existing folders
  // and refused names simply fail and the walk goes on.
  for (size_t i = 0; i < folder.size() && i < kLongestFolderName; ++i) {
    if (folder[i] == '\\') MakeOneFolder(folder.substr(0, i + 1));
  }
  return folder;
}

std::string LongPathName(const std::string& path) {
  std::string longPath;
  if (!PlatformLongPathName(path, &longPath) || longPath.empty() ||
      longPath.size() >= kResultBufferSize)
    return path;
  return longPath;
}
