// shell_open_win32.cpp: Win32 implementation of shell_open.h through ShellExecuteA.
#include "host/shell_open.h"

#include <windows.h>

#include <shellapi.h>

#include "host/win32/form_host_win32.h"
#include "text/text_helpers.h"

bool ShellOpen(const Form* owner, const std::string& target) {
  if (!IsShellOpenTarget(target)) return false;
  HWND window = owner != nullptr ? HostWindowOfForm(*owner) : 0;
  // No verb: the address's default action, its protocol's browser or mail program.
  ShellExecuteA(window, 0, target.c_str(), 0, 0, SW_SHOWNORMAL);
  return true;
}

bool ShellOpenTextFile(const Form* owner, const std::string& path) {
  if (!IsShellOpenTextFile(path)) return false;
  HWND window = owner != nullptr ? HostWindowOfForm(*owner) : 0;
  // "open" on a file runs it when it is a program or a script: only the
  // kinds that are text go to their own program.
  const std::string lower = LowerCase(path);
  if (EndsWith(lower, ".log") || EndsWith(lower, ".txt")) {
    HINSTANCE opened = ShellExecuteA(window, "open", path.c_str(), 0, 0, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(opened) > 32) return true;
  }
  const std::string argument = "\"" + path + "\"";
  ShellExecuteA(window, "open", "notepad.exe", argument.c_str(), 0, SW_SHOWNORMAL);
  return true;
}
