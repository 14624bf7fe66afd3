// console_world_win32.cpp: the console program's world on Windows: the platform's own paths and files.
#include "platform/console_world.h"

#include <windows.h>

// Paths pass through unchanged and entering or leaving needs no work, so the real job here is
// creating a file, which is removed again if its write fails.
bool EnterConsoleWorld() { return true; }

void LeaveConsoleWorld() {}

std::string ConsolePathOfArgument(const std::string& argument) { return argument; }

bool CreatePrivateFile(const std::string& path, const std::string& bytes) {
  // CREATE_NEW fails on an existing path, so the cleanup below cannot delete an older file.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, 0) && written == bytes.size();
  CloseHandle(file);
  if (!ok) DeleteFileA(path.c_str());
  return ok;
}
