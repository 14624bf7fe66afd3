// front_window_win32.cpp: Windows implementation of front_window.h: the other process's form window found by class and caption.
#include "host/front_window.h"

#include <windows.h>

#include "host/win32/host_windows_win32.h"

namespace {

struct Search {
  const std::string* caption;
  HWND found;
};

BOOL CALLBACK TakeWizardWindow(HWND window, LPARAM context) {
  Search* search = reinterpret_cast<Search*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  char className[64] = {};
  char caption[512] = {};
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, caption, sizeof caption);
  if (lstrcmpA(className, FormClassName()) != 0 || *search->caption != caption) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

bool BringOtherSetupWindowToFront(const std::string& caption) {
  Search search = {&caption, nullptr};
  EnumWindows(TakeWizardWindow, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return false;
  if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
  // The newest process the user started may give the foreground away.
  SetForegroundWindow(search.found);
  return true;
}
