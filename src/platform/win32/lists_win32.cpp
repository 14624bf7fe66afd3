// lists_win32.cpp: list boxes filled from the model, and the drive and folder lists filled from the file system.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/host_windows_win32.h"

namespace {

// A folder with more subfolders than this shows only the first ones.
const size_t kMostSubfolders = 10000;

// CompareStringA gives CSTR_EQUAL for a match and 0 when it fails, so a failed comparison counts
// as different.
bool SameText(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
         CSTR_EQUAL;
}

std::string CurrentFolder() {
  char buffer[MAX_PATH + 1] = "";
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  // When the buffer is too small the call returns the size it needs, not a copied length, so a
  // length that does not fit is treated like a failure and gives an empty string.
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::vector<std::string> Subfolders(const std::string& folder) {
  std::vector<std::string> names;
  std::string pattern = folder;
  if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") {
      names.push_back(name);
    }
  } while (names.size() < kMostSubfolders && FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
           CSTR_LESS_THAN;
  });
  return names;
}

void AddLine(HWND window, UINT message, const std::string& text) {
  SendMessageA(window, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace

void FillList(ControlWindow& record) {
  HWND window = record.window;
  const Control& control = *record.control;
  // Keeps the box from repainting at each added line. Turning redraw on again does not paint by
  // itself, which is why the function ends with InvalidateRect.
  SendMessageA(window, WM_SETREDRAW, FALSE, 0);
  SendMessageA(window, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < control.items.size(); ++i) {
    LRESULT line = SendMessageA(window, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(control.items[i].c_str()));
    // itemData may be shorter than items; the remaining lines get no data set.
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
    // Stops at the shorter of the window's lines and the model's flags.
    for (int i = 0; i < count && static_cast<size_t>(i) < control.selected.size(); ++i) {
      SendMessageA(window, LB_SETSEL, control.selected[i] ? TRUE : FALSE, i);
    }
    if (control.listIndex >= 0 && control.listIndex < count) {
      SendMessageA(window, LB_SETCARETINDEX, control.listIndex, FALSE);
    }
  } else {
    // An index outside the lines becomes -1, which clears the selection: listIndex 5 with 3 lines
    // selects nothing.
    int line = control.listIndex >= 0 && control.listIndex < count ? control.listIndex : -1;
    SendMessageA(window, LB_SETCURSEL, line, 0);
  }
}

void ReadListSelection(ControlWindow& record) {
  HWND window = record.window;
  Control& control = *record.control;
  // LB_GETCOUNT's error value is negative and is raised to 0 before the cast, which would
  // otherwise turn it into a huge count.
  const size_t count = std::min(control.items.size(),
                                static_cast<size_t>(std::max<LRESULT>(0, SendMessageA(window, LB_GETCOUNT, 0, 0))));
  if (control.multiSelect) {
    for (size_t i = 0; i < count; ++i) {
      // Written in place, so selected must already hold at least count flags; only the
      // single-selection branch resizes it. LB_GETSEL's negative error value reads as not
      // selected.
      control.selected[i] = SendMessageA(window, LB_GETSEL, i, 0) > 0;
    }
    LRESULT caret = SendMessageA(window, LB_GETCARETINDEX, 0, 0);
    // With multiple selection listIndex follows the caret, whether or not that line is selected.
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
  char drives[27 * 4 + 1] = "";
  DWORD length = GetLogicalDriveStringsA(sizeof drives, drives);
  if (length >= sizeof drives) length = 0;
  // The list reads "c:", "d:", ... as the toolkit's drive list shows them.
  for (const char* at = drives; at < drives + length && *at != '\0'; at += lstrlenA(at) + 1) {
    std::string drive(at, std::min<size_t>(2, lstrlenA(at)));
    CharLowerBuffA(&drive[0], static_cast<DWORD>(drive.size()));
    record.entries.push_back(drive);
  }
  SendMessageA(window, CB_RESETCONTENT, 0, 0);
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
  std::replace(path.begin(), path.end(), '/', '\\');

  // The folder's parents from the root down, the folder, then its subfolders,
  // each line indented by its depth.
  std::vector<std::string> parts;
  const bool network = path.compare(0, 2, "\\\\") == 0;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  record.entries.clear();
  std::vector<std::string> lines;
  std::string full = network ? "\\\\" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0 && full.back() != '\\') full += '\\';
    full += parts[i];
    std::string shown = std::string(i * 2, ' ') + parts[i];
    // A drive's root is the drive with its backslash.
    if (i == 0 && parts[i].size() == 2 && parts[i][1] == ':') {
      full += '\\';
      shown += '\\';
    }
    record.entries.push_back(full);
    lines.push_back(shown);
  }
  const size_t current = record.entries.empty() ? 0 : record.entries.size() - 1;
  if (!record.entries.empty()) {
    std::string folder = record.entries.back();
    for (const std::string& name : Subfolders(folder)) {
      record.entries.push_back(folder.back() == '\\' ? folder + name : folder + "\\" + name);
      lines.push_back(std::string(parts.size() * 2, ' ') + name);
    }
  }

  SendMessageA(window, WM_SETREDRAW, FALSE, 0);
  SendMessageA(window, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : lines) AddLine(window, LB_ADDSTRING, line);
  SendMessageA(window, WM_SETREDRAW, TRUE, 0);
  if (!record.entries.empty()) {
    SendMessageA(window, LB_SETCURSEL, current, 0);
    SendMessageA(window, LB_SETTOPINDEX, 0, 0);
  }
  InvalidateRect(window, 0, TRUE);
}
