// window_icon_win32.cpp: Win32 implementation of window_icon.h: LoadImageA at the asked size, sent as WM_SETICON.
#include "ui/window_icon.h"

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "host/win32/form_host_win32.h"
#include "ui/form.h"

namespace {

typedef std::tuple<std::string, int, int, int> IconKey;

// An icon loaded at a size of our own is not shared, so it must outlive every
// window showing it: each one is loaded once and kept for the process's life.
std::map<IconKey, HICON>& LoadedIcons() {
  static std::map<IconKey, HICON> icons;
  return icons;
}

HICON LoadIconAt(const SmallIconRequest& request) {
  IconKey key(request.name, request.number, request.width, request.height);
  std::map<IconKey, HICON>::iterator found = LoadedIcons().find(key);
  if (found != LoadedIcons().end()) return found->second;
  HMODULE module = GetModuleHandleA(0);
  if (module == 0) return 0;
  LPCSTR name = 0;
  if (!request.name.empty()) {
    name = request.name.c_str();
  } else if (request.number >= 1 && request.number <= 0xFFFF) {
    // Above 0xFFFF the number would be taken for a text's address.
    name = MAKEINTRESOURCEA(request.number);
  } else {
    return 0;
  }
  HICON icon = static_cast<HICON>(
      LoadImageA(module, name, IMAGE_ICON, request.width, request.height, LR_DEFAULTSIZE));
  if (icon != 0) LoadedIcons()[key] = icon;
  return icon;
}

}  // namespace

void HostSmallIconChanged(Form& form) {
  HWND window = HostWindowOfForm(form);
  if (window == 0) return;  // given when the window is made
  HICON icon = LoadIconAt(form.smallIcon);
  if (icon != 0) SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}
