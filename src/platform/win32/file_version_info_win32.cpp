// file_version_info_win32.cpp: Win32 implementation of file_version_info.h through VERSION.DLL.
#include "platform/file_version_info.h"

#include <windows.h>

#include <vector>

// Gives the raw bytes of the file's VS_FIXEDFILEINFO, or an empty string when any step fails.
std::string ReadFixedFileInfoBytes(const std::string& path) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0 || size > 0x7FFFFFFF) return std::string();
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), handle, size, block.data())) return std::string();
  void* fixed = 0;
  UINT length = 0;
  // The backslash asks for the root block. The pointer it yields lies inside block, so the bytes
  // are copied out before block goes.
  if (!VerQueryValueA(block.data(), "\\", &fixed, &length) || !fixed) return std::string();
  if (length > sizeof(VS_FIXEDFILEINFO)) length = sizeof(VS_FIXEDFILEINFO);
  return std::string(static_cast<const char*>(fixed), length);
}
