// shell_open_win32.cpp: Win32 implementation of shell_open.h through ShellExecuteA.
#include "host/shell_open.h"

#include <windows.h>

#include <shellapi.h>

#include "host/win32/form_host_win32.h"

bool ShellOpen(const Form* owner, const std::string& target) {
  if (!IsShellOpenTarget(target)) return false;
  HWND window = owner != nullptr ? HostWindowOfForm(*owner) : 0;
  // No verb: the address's default action, its protocol's browser or mail program.
  ShellExecuteA(window, 0, target.c_str(), 0, 0, SW_SHOWNORMAL);
  return true;
}
