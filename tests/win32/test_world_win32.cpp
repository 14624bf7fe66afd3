// test_world_win32.cpp: fresh folders and keys for tests under Wine; removed at exit.
#include "support/test_world.h"

#include <windows.h>
#include <psapi.h>

#include <string>
#include <vector>

namespace {

// Hands out numbered folders and registry key names under places that carry the process id, so
// test programs running side by side do not collide. Folders and keys draw on this one counter, so
// no number is used twice in a process. The places are set up on the first request and removed
// with their contents when the static object is destroyed at exit.
int counter = 0;

// The folder must end in a backslash, because names and the search pattern are appended directly.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = folder + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path + "\\");
      } else {
        // DeleteFileA refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

void RemoveKeyTree(HKEY root, const std::string& subKey) {
  HKEY key;
  if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    char name[256];
    DWORD size = sizeof name;
    std::vector<std::string> children;
    // The names are collected before anything is deleted, since deleting subkeys while enumerating
    // would shift the indices. RegEnumKeyExA overwrites size with the name's length, so it is
    // reset on each round.
    for (DWORD i = 0; size = sizeof name, RegEnumKeyExA(key, i, name, &size, 0, 0, 0, 0) == ERROR_SUCCESS; ++i)
      children.push_back(name);
    RegCloseKey(key);
    for (const std::string& child : children) RemoveKeyTree(root, subKey + "\\" + child);
  }
  RegDeleteKeyA(root, subKey.c_str());
}

struct ProcessPlaces {
  std::string folder;
  std::string keyName;
  ProcessPlaces() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string base = temp;
    if (base.empty() || base.back() != '\\') base += '\\';
    base += "darovad-tests\\";
    CreateDirectoryA(base.c_str(), 0);
    folder = base + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), 0);
    keyName = "Software\\DARovadTest\\" + std::to_string(GetCurrentProcessId());
  }
  ~ProcessPlaces() {
    RemoveTree(folder);
    RemoveKeyTree(HKEY_CURRENT_USER, keyName);
  }
};

ProcessPlaces& Places() {
  static ProcessPlaces places;
  return places;
}

}  // namespace

std::string FreshTestFolder() {
  std::string folder = Places().folder + std::to_string(++counter) + "\\";
  CreateDirectoryA(folder.c_str(), 0);
  return folder;
}

std::string FreshTestKey() {
  return "HKEY_CURRENT_USER\\" + Places().keyName + "\\" + std::to_string(++counter) + "\\";
}

bool PermissionsBypassed() {
  char value[8];
  // A value too long for the buffer still counts, as the call then returns the size needed; an
  // unset or empty variable gives 0.
  return GetEnvironmentVariableA("DAROVAD_PERMISSIONS_BYPASSED", value, sizeof value) > 0;
}

long long PeakProcessMemory() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long long>(counters.PeakWorkingSetSize);
}
