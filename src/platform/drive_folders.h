// drive_folders.h: each drive's own current folder, and the subfolders and files of a folder.
//
// Windows keeps a current folder per drive besides the process's current
// directory (which is the current folder of the current drive). Paths are
// absolute Windows-form texts; a drive's root ends with its backslash
// ("D:\"), any other folder does not ("D:\Games").
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The current folder of the drive with this letter (either case); "" when the
// drive is missing or cannot be read (no medium, not ready).
std::string PlatformDriveFolder(char letter);
// Makes an existing folder the current folder of its drive without changing
// the current drive: when it lies on the current drive the process's current
// directory becomes it. False (nothing changed) when the folder is missing.
bool PlatformSetDriveFolder(const std::string& folder);
// The names of the folder's subfolders, "." and ".." and hidden ones left out,
// in no particular order and at most maxCount of them; empty when it has none
// or cannot be read.
std::vector<std::string> PlatformListSubfolders(const std::string& folder, size_t maxCount);
// The names of the folder's files (not its subfolders), hidden ones too, in
// no particular order and at most maxCount of them; empty when it has none or
// cannot be read.
std::vector<std::string> PlatformListFiles(const std::string& folder, size_t maxCount);

// One name of a folder, with what stands there.
struct FolderEntry {
  std::string name;
  bool isFolder = false;
  bool isLink = false;  // a symbolic link or another reparse point (its target is not looked at)
};
// Every name of the folder but "." and "..", hidden ones too, in no particular
// order. False when the folder cannot be read, or holds more than maxCount names.
bool PlatformListFolderEntries(const std::string& folder, size_t maxCount, std::vector<FolderEntry>* entries);
