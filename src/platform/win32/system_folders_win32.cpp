// system_folders_win32.cpp: well-known folders, drives and the current directory through Kernel32.
#include "platform/system_folders.h"

#include <windows.h>

#include <vector>

// Turns the zero-or-length results of Kernel32's ANSI path calls into strings or a bool. The
// Windows and system folders use a fixed buffer; the other paths take a sizing call first.
std::string PlatformWindowsDirectory() {
  char buffer[MAX_PATH + 1];
  UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
  // A buffer too small returns the size needed: with MAX_PATH at 260, 261 or more means no usable
  // text.
  return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
}

std::string PlatformSystemDirectory() {
  char buffer[MAX_PATH + 1];
  UINT length = GetSystemDirectoryA(buffer, sizeof buffer);
  return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
}

std::string PlatformTempDirectory() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetTempPathA(sizeof buffer, buffer);
  return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
}

uint32_t PlatformDriveType(const std::string& root) { return GetDriveTypeA(root.c_str()); }

bool PlatformLongPathName(const std::string& path, std::string* longPath) {
  DWORD needed = GetLongPathNameA(path.c_str(), 0, 0);
  if (needed == 0) return false;
  std::vector<char> buffer(needed + 1);
  DWORD length = GetLongPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  // The needed size can grow between the two calls, so it is checked again; *longPath is written
  // only on success.
  if (length == 0 || length >= buffer.size()) return false;
  longPath->assign(buffer.data(), length);
  return true;
}

std::string PlatformCurrentDirectory() {
  DWORD needed = GetCurrentDirectoryA(0, 0);
  if (needed == 0) return "";
  std::vector<char> buffer(needed + 1);
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  // Another thread may have switched to a longer directory since the sizing call.
  return length == 0 || length >= buffer.size() ? std::string() : std::string(buffer.data(), length);
}

bool PlatformSetCurrentDirectory(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }
