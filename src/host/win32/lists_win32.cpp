// lists_win32.cpp: list boxes filled from the model; the drive and folder lists filled from the file system and drawn with the shell's icons.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/win32/host_windows_win32.h"
#include "platform/win32/quiet_errors_win32.h"
#include "ui/folder_list_lines.h"

namespace {

const int kIconPixels = 16;
const int kIndentPixels = 8;  // one level of the folder tree
const LPARAM kOpenFolderLine = 0x10000;  // item data: the depth, and this bit for an open folder

bool SameText(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
         CSTR_EQUAL;
}

std::string CurrentFolder() {
  char buffer[MAX_PATH + 1] = "";
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

// The shell's small icons, kept for the life of the process: a handful of them.
HICON FolderIcon(bool open) {
  static HICON icons[2] = {0, 0};
  static bool asked[2] = {false, false};
  const int which = open ? 1 : 0;
  if (!asked[which]) {
    asked[which] = true;
    SHFILEINFOA info = {};
    UINT flags = SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | (open ? SHGFI_OPENICON : 0);
    if (SHGetFileInfoA("folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, flags) != 0) {
      icons[which] = info.hIcon;
    }
  }
  return icons[which];
}

HICON DriveIcon(const std::string& drive) {
  static std::map<std::string, HICON> icons;
  std::map<std::string, HICON>::iterator found = icons.find(drive);
  if (found != icons.end()) return found->second;
  QuietSystemErrors quiet;
  SHFILEINFOA info = {};
  const std::string root = drive + "\\";
  HICON icon = 0;
  if (SHGetFileInfoA(root.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON) != 0) {
    icon = info.hIcon;
  }
  icons[drive] = icon;
  return icon;
}

// The volume name of a drive, read only where that is quick and asks for no
// medium, and once per drive: a dialog is refilled at every drive change.
std::string VolumeLabel(const std::string& drive) {
  static std::map<std::string, std::string> labels;
  std::map<std::string, std::string>::iterator found = labels.find(drive);
  if (found != labels.end()) return found->second;
  std::string& label = labels[drive];
  const std::string root = drive + "\\";
  const UINT type = GetDriveTypeA(root.c_str());
  if (type != DRIVE_FIXED && type != DRIVE_RAMDISK && type != DRIVE_REMOTE) return label;
  QuietSystemErrors quiet;
  char name[MAX_PATH + 1] = "";
  if (GetVolumeInformationA(root.c_str(), name, sizeof name, 0, 0, 0, 0, 0)) label = name;
  return label;
}

// Lines tall enough for the icon and the control's font.
int LineHeight(HWND window) {
  int height = kIconPixels + 2;
  HDC dc = GetDC(window);
  if (dc == 0) return height;
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  TEXTMETRICA metrics;
  if (GetTextMetricsA(dc, &metrics)) height = std::max<int>(height, metrics.tmHeight + 2);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return height;
}

std::string LineText(HWND window, UINT lengthMessage, UINT textMessage, UINT line) {
  LRESULT length = SendMessageA(window, lengthMessage, line, 0);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT got = SendMessageA(window, textMessage, line, reinterpret_cast<LPARAM>(&text[0]));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

void AddLine(HWND window, UINT message, const std::string& text) {
  SendMessageA(window, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace

void FillList(ControlWindow& record) {
  HWND window = record.window;
  const Control& control = *record.control;
  SendMessageA(window, WM_SETREDRAW, FALSE, 0);
  SendMessageA(window, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < control.items.size(); ++i) {
    LRESULT line = SendMessageA(window, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(control.items[i].c_str()));
    if (line >= 0 && i < control.itemData.size()) {
      SendMessageA(window, LB_SETITEMDATA, line, control.itemData[i]);
    }
  }
  SendMessageA(window, WM_SETREDRAW, TRUE, 0);
  ShowListSelection(record);
  InvalidateRect(window, 0, TRUE);
}

void ShowListSelection(ControlWindow& record) {
  HWND window = record.window;
  const Control& control = *record.control;
  const int count = static_cast<int>(SendMessageA(window, LB_GETCOUNT, 0, 0));
  if (control.multiSelect) {
    for (int i = 0; i < count && static_cast<size_t>(i) < control.selected.size(); ++i) {
      SendMessageA(window, LB_SETSEL, control.selected[i] ? TRUE : FALSE, i);
    }
    if (control.listIndex >= 0 && control.listIndex < count) {
      SendMessageA(window, LB_SETCARETINDEX, control.listIndex, FALSE);
    }
  } else {
    int line = control.listIndex >= 0 && control.listIndex < count ? control.listIndex : -1;
    SendMessageA(window, LB_SETCURSEL, line, 0);
  }
}

void ReadListSelection(ControlWindow& record) {
  HWND window = record.window;
  Control& control = *record.control;
  const size_t count = std::min(control.items.size(),
                                static_cast<size_t>(std::max<LRESULT>(0, SendMessageA(window, LB_GETCOUNT, 0, 0))));
  if (control.multiSelect) {
    for (size_t i = 0; i < count; ++i) {
      control.selected[i] = SendMessageA(window, LB_GETSEL, i, 0) > 0;
    }
    LRESULT caret = SendMessageA(window, LB_GETCARETINDEX, 0, 0);
    control.listIndex = caret >= 0 && static_cast<size_t>(caret) < count ? static_cast<int>(caret) : -1;
  } else {
    LRESULT line = SendMessageA(window, LB_GETCURSEL, 0, 0);
    control.selected.assign(control.items.size(), false);
    control.listIndex = -1;
    if (line >= 0 && static_cast<size_t>(line) < count) {
      control.selected[static_cast<size_t>(line)] = true;
      control.listIndex = static_cast<int>(line);
    }
  }
}

void FillDriveList(ControlWindow& record) {
  HWND window = record.window;
  const Control& control = *record.control;
  record.entries.clear();
  record.lineLabels.clear();
  char drives[27 * 4 + 1] = "";
  DWORD length = GetLogicalDriveStringsA(sizeof drives, drives);
  if (length >= sizeof drives) length = 0;
  // The list reads "c:", "d:", ... as the toolkit's drive list shows them.
  for (const char* at = drives; at < drives + length && *at != '\0'; at += lstrlenA(at) + 1) {
    std::string drive(at, std::min<size_t>(2, lstrlenA(at)));
    CharLowerBuffA(&drive[0], static_cast<DWORD>(drive.size()));
    record.entries.push_back(drive);
    record.lineLabels.push_back(VolumeLabel(drive));
  }
  SendMessageA(window, CB_RESETCONTENT, 0, 0);
  const int height = LineHeight(window);
  SendMessageA(window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
  SendMessageA(window, CB_SETITEMHEIGHT, 0, height);
  int chosen = -1;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    AddLine(window, CB_ADDSTRING, record.entries[i]);
    if (chosen < 0 && SameText(record.entries[i], control.path.substr(0, 2))) {
      chosen = static_cast<int>(i);
    }
  }
  SendMessageA(window, CB_SETCURSEL, chosen, 0);
}

void FillFolderList(ControlWindow& record) {
  HWND window = record.window;
  const Control& control = *record.control;
  std::string path = control.path.c_str();
  if (path.empty()) path = CurrentFolder();
  const std::vector<FolderListLine> lines = FolderListLines(path);

  record.entries.clear();
  SendMessageA(window, WM_SETREDRAW, FALSE, 0);
  SendMessageA(window, LB_RESETCONTENT, 0, 0);
  SendMessageA(window, LB_SETITEMHEIGHT, 0, LineHeight(window));
  for (const FolderListLine& line : lines) {
    // The text keeps its indentation too, for readers of the list's strings.
    LRESULT at = SendMessageA(window, LB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>((std::string(line.depth * 2, ' ') + line.text).c_str()));
    if (at < 0) continue;
    SendMessageA(window, LB_SETITEMDATA, at, line.depth | (line.open ? kOpenFolderLine : 0));
    record.entries.push_back(line.folder);
  }
  SendMessageA(window, WM_SETREDRAW, TRUE, 0);
  const int current = CurrentFolderLine(lines);
  if (current >= 0) {
    SendMessageA(window, LB_SETTOPINDEX, 0, 0);
    SendMessageA(window, LB_SETCURSEL, current, 0);
  }
  InvalidateRect(window, 0, TRUE);
}

bool FolderLineToOpen(const ControlWindow& record) {
  LRESULT line = SendMessageA(record.window, LB_GETCURSEL, 0, 0);
  if (line < 0 || static_cast<size_t>(line) >= record.entries.size()) return false;
  return !SameText(record.entries[static_cast<size_t>(line)], record.control->path);
}

bool OpenSelectedFolder(ControlWindow& record) {
  if (!FolderLineToOpen(record)) return false;
  LRESULT line = SendMessageA(record.window, LB_GETCURSEL, 0, 0);
  record.control->path = record.entries[static_cast<size_t>(line)];
  FillFolderList(record);
  return true;
}

bool DrawListLine(const DRAWITEMSTRUCT* item) {
  if (item == nullptr || (item->CtlType != ODT_LISTBOX && item->CtlType != ODT_COMBOBOX)) return false;
  ControlWindow* record = ControlOfWindow(item->hwndItem);
  if (record == nullptr || (record->control->kind != kFolderList && record->control->kind != kDriveList)) {
    return false;
  }
  HDC dc = item->hDC;
  RECT area = item->rcItem;
  const bool enabled = IsWindowEnabled(item->hwndItem) != FALSE;
  const bool chosen = (item->itemState & ODS_SELECTED) != 0 && enabled;
  FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
  if (item->itemID == static_cast<UINT>(-1)) {
    if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &area);
    return true;
  }

  std::string text;
  HICON icon = 0;
  int x = area.left + 2;
  if (record->control->kind == kFolderList) {
    const LPARAM data = static_cast<LPARAM>(item->itemData);
    x += static_cast<int>(data & 0xFFFF) * kIndentPixels;
    icon = FolderIcon((data & kOpenFolderLine) != 0);
    text = LineText(item->hwndItem, LB_GETTEXTLEN, LB_GETTEXT, item->itemID);
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
  } else {
    text = LineText(item->hwndItem, CB_GETLBTEXTLEN, CB_GETLBTEXT, item->itemID);
    icon = DriveIcon(text);
    if (item->itemID < record->lineLabels.size() && !record->lineLabels[item->itemID].empty()) {
      text += " [" + record->lineLabels[item->itemID] + "]";
    }
  }
  const int height = area.bottom - area.top;
  if (icon != 0) {
    DrawIconEx(dc, x, area.top + (height - kIconPixels) / 2, icon, kIconPixels, kIconPixels, 0, 0,
               DI_NORMAL);
  }
  x += kIconPixels + 3;

  // As in the system's own dialogs only the name is highlighted, not the icon.
  HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(item->hwndItem, WM_GETFONT, 0, 0)));
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  RECT label = {x, area.top, std::min<LONG>(area.right, x + extent.cx + 4), area.bottom};
  if (chosen) FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT inside = {label.left + 2, label.top, label.right, label.bottom};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inside,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  if ((item->itemState & ODS_FOCUS) && !(item->itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &label);
  SelectObject(dc, previousFont);
  return true;
}
