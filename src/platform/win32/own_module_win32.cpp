// own_module_win32.cpp: the running program's path, the file version of its version resource, and its resources of a type.
#include "platform/own_module.h"

#include <windows.h>

#include <algorithm>
#include <vector>

// Answers questions about the running executable by asking Windows on each call; no state is kept
// between calls. The version lookup goes through the file found by OwnModulePath, while strings
// and resources come from the loaded module itself. Failures come back as an empty result or
// false.
std::string OwnCommandLine() {
  const char* line = GetCommandLineA();
  return line != nullptr ? line : "";
}

std::string OwnModulePath() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(0, buffer, sizeof buffer);
  // A path that does not fit is cut and reported with the full buffer size, here 261, so that
  // length counts as failure rather than giving a wrong path.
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
  // Each DWORD packs two 16-bit numbers: 0x00020005 in the MS half gives major 2, minor 5. On the
  // failure returns above, the caller's struct is left untouched.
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

namespace {

BOOL CALLBACK CollectResourceId(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids) {
  // Named resources are not ours: the build numbers each one.
  if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<WORD>*>(ids)->push_back(LOWORD(name));
  return TRUE;
}

}  // namespace

std::vector<std::string> OwnModuleResources(const std::string& type) {
  std::vector<std::string> resources;
  HMODULE module = GetModuleHandleA(0);
  std::vector<WORD> ids;
  // A module without resources of the type fails the enumeration: none.
  EnumResourceNamesA(module, type.c_str(), CollectResourceId, reinterpret_cast<LONG_PTR>(&ids));
  // Numeric order fixes the order of the result. The ids are not returned, and a resource that
  // fails to load leaves no gap, so a position is not an id.
  std::sort(ids.begin(), ids.end());
  for (WORD id : ids) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type.c_str());
    HGLOBAL loaded = found ? LoadResource(module, found) : 0;
    const void* bytes = loaded ? LockResource(loaded) : 0;
    DWORD size = found ? SizeofResource(module, found) : 0;
    if (bytes) resources.push_back(std::string(static_cast<const char*>(bytes), size));
  }
  return resources;
}
