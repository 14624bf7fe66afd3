// own_module_win32.cpp: the running program's path and the file version of its version resource.
#include "platform/own_module.h"

#include <windows.h>

#include <vector>

std::string OwnCommandLine() {
  const char* line = GetCommandLineA();
  return line != nullptr ? line : "";
}

std::string OwnModulePath() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(0, buffer, sizeof buffer);
  return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
}

bool OwnModuleVersion(ModuleVersion* version) {
  std::string path = OwnModulePath();
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return false;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return false;
  VS_FIXEDFILEINFO* info = 0;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info ||
      length < sizeof *info)
    return false;
  version->major = HIWORD(info->dwFileVersionMS);
  version->minor = LOWORD(info->dwFileVersionMS);
  version->build = HIWORD(info->dwFileVersionLS);
  version->revision = LOWORD(info->dwFileVersionLS);
  return true;
}

std::string LoadResourceString(int id) {
  char buffer[1024];
  int length = LoadStringA(GetModuleHandleA(0), id, buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, length) : std::string();
}
