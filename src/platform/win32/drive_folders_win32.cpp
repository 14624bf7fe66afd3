// drive_folders_win32.cpp: each drive's current folder and folder listings through Kernel32.
#include "platform/drive_folders.h"

#include <windows.h>

#include <vector>

#include "platform/win32/quiet_errors_win32.h"

namespace {

char UpperLetter(char letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; }

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string CurrentDirectory() {
  DWORD needed = GetCurrentDirectoryA(0, 0);
  if (needed == 0) return std::string();
  std::vector<char> buffer(needed + 1);
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  return length == 0 || length >= buffer.size() ? std::string() : std::string(buffer.data(), length);
}

}  // namespace

std::string PlatformDriveFolder(char letter) {
  letter = UpperLetter(letter);
  if (letter < 'A' || letter > 'Z') return std::string();
  QuietSystemErrors quiet;
  // "D:" alone names the drive's current folder, which Windows keeps for
  // drives other than the current one in the hidden variable "=D:".
  const char drive[3] = {letter, ':', '\0'};
  char buffer[MAX_PATH + 1] = "";
  DWORD length = GetFullPathNameA(drive, sizeof buffer, buffer, 0);
  if (length == 0 || length >= sizeof buffer) return std::string();
  std::string folder(buffer, length);
  // Some systems answer with a trailing backslash; only a root keeps one.
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (IsFolder(folder)) return folder;
  // A remembered folder that is gone leaves the drive's root, if it is readable.
  const std::string root = std::string(drive) + "\\";
  return IsFolder(root) ? root : std::string();
}

bool PlatformSetDriveFolder(const std::string& folder) {
  if (folder.size() < 3 || folder[1] != ':' || folder[2] != '\\') return false;
  QuietSystemErrors quiet;
  if (!IsFolder(folder)) return false;
  const std::string here = CurrentDirectory();
  const char letter = UpperLetter(folder[0]);
  if (!here.empty() && UpperLetter(here[0]) == letter && here[1] == ':') {
    return SetCurrentDirectoryA(folder.c_str()) != 0;
  }
  const char variable[4] = {'=', letter, ':', '\0'};
  return SetEnvironmentVariableA(variable, folder.c_str()) != 0;
}

namespace {

// Every entry of a folder (not empty), as FindFirstFile is asked for them.
std::string SearchPatternOf(const std::string& folder) {
  std::string pattern = folder;
  if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  return pattern + '*';
}

// The names of the folder's entries that keep passes, at most maxCount.
std::vector<std::string> ListFolder(const std::string& folder, size_t maxCount,
                                    bool (*keep)(const std::string& name, DWORD attributes)) {
  std::vector<std::string> names;
  if (folder.empty() || maxCount == 0) return names;
  QuietSystemErrors quiet;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(SearchPatternOf(folder).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (keep(found.cFileName, found.dwFileAttributes)) names.push_back(found.cFileName);
  } while (names.size() < maxCount && FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

bool VisibleSubfolder(const std::string& name, DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_HIDDEN) && name != "." &&
         name != "..";
}

bool PlainFile(const std::string&, DWORD attributes) { return !(attributes & FILE_ATTRIBUTE_DIRECTORY); }

}  // namespace

std::vector<std::string> PlatformListSubfolders(const std::string& folder, size_t maxCount) {
  return ListFolder(folder, maxCount, VisibleSubfolder);
}

std::vector<std::string> PlatformListFiles(const std::string& folder, size_t maxCount) {
  return ListFolder(folder, maxCount, PlainFile);
}

bool PlatformListFolderEntries(const std::string& folder, size_t maxCount, std::vector<FolderEntry>* entries) {
  entries->clear();
  if (folder.empty()) return false;
  QuietSystemErrors quiet;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(SearchPatternOf(folder).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (entries->size() >= maxCount) {
      ok = false;
      break;
    }
    FolderEntry entry;
    entry.name = name;
    entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Wine marks a Unix link to a folder so, not one to a file: that one reads as its target.
    entry.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entries->push_back(entry);
  } while (FindNextFileA(search, &found));
  if (ok && GetLastError() != ERROR_NO_MORE_FILES) ok = false;
  FindClose(search);
  return ok;
}
