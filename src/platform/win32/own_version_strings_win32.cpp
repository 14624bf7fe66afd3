// own_version_strings_win32.cpp: texts of the program's own version resource through VERSION.DLL.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/own_module.h"

std::string OwnModuleVersionString(const std::string& name) {
  std::string path = OwnModulePath();
  if (path.empty() || name.empty() || name.find('\\') != std::string::npos) return std::string();
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return std::string();
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return std::string();

  // The first language listed; a resource without the list is taken as US English, ANSI.
  WORD language = 0x0409, codePage = 1252;
  WORD* translation = 0;
  UINT length = 0;
  if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                     reinterpret_cast<void**>(&translation), &length) &&
      translation != 0 && length >= 2 * sizeof(WORD)) {
    language = translation[0];
    codePage = translation[1];
  }
  char query[128];
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\", language, codePage);
  std::string key = query + name.substr(0, 64);
  char* text = 0;
  length = 0;
  if (!VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) ||
      text == 0 || length == 0)
    return std::string();
  // The length counts the closing NUL; a text is taken up to its first NUL.
  std::string value(text, length);
  return value.substr(0, value.find('\0'));
}
