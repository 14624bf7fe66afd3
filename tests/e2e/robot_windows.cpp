// robot_windows.cpp: finding the program's windows and controls and reading their state.
#include "e2e/robot.h"

namespace {
// Finds windows by enumerating them and comparing caption, class and visibility, then reads their
// state from outside the owning process. Top-level searches repeat through WaitUntil until a match
// or the time-out, while searches below a parent look once, so a caller waiting for a control must
// poll itself. Text and check state are asked for by messages with a two-second limit. The message
// box functions are built from these same searches and press buttons with a real mouse click.
struct TopLevelSearch {
  const std::string* caption;
  DWORD processId;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
  TopLevelSearch* search = reinterpret_cast<TopLevelSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // The cheap tests come first, so WindowText sends its messages only to visible windows of the
  // wanted process.
  if (search->processId && owner != search->processId) return TRUE;
  if (!IsWindowVisible(window) || WindowText(window) != *search->caption) return TRUE;
  search->found = window;
  // FALSE ends the enumeration, which keeps the first match.
  return FALSE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}
}  // namespace

HWND WaitForWindow(const std::string& caption, DWORD processId, int timeoutMs) {
  TopLevelSearch search = {&caption, processId, 0};
  WaitUntil(
      [&] {
        EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
        return search.found != 0;
      },
      timeoutMs);
  return search.found;
}

std::vector<HWND> Descendants(HWND parent, const std::string& className) {
  std::vector<HWND> all;
  // EnumChildWindows also visits children of children, so controls nested in pages or frames are
  // included.
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&all));
  if (className.empty()) return all;
  std::vector<HWND> wanted;
  // Window class names ignore case, so "button" finds "Button" too.
  for (HWND window : all)
    if (lstrcmpiA(ClassOf(window).c_str(), className.c_str()) == 0) wanted.push_back(window);
  return wanted;
}

HWND FindControl(HWND parent, const std::string& text, const std::string& className) {
  for (HWND window : Descendants(parent, className))
    if (WindowText(window) == text) return window;
  return 0;
}

HWND FindShownControl(HWND parent, const std::string& text, const std::string& className) {
  for (HWND window : Descendants(parent, className))
    if (IsShown(window) && WindowText(window) == text) return window;
  return 0;
}

std::string WindowText(HWND window) {
  // WM_GETTEXT reaches the owning thread, which holds a text box's current text;
  // the time-out keeps a busy program from stalling the robot.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
    return std::string();
  // WM_GETTEXT counts and writes a terminator, hence the extra character: a text of 5 needs a
  // buffer of 6.
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                           SMTO_ABORTIFHUNG, 2000, &copied))
    return std::string();
  // The text can change between the two messages, so the shorter of the announced and copied
  // lengths is kept, which also drops the terminator.
  text.resize(copied < length ? copied : length);
  return text;
}

std::vector<std::string> ListBoxItems(HWND list) {
  std::vector<std::string> items;
  DWORD_PTR count = 0;
  if (!list || !SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count)) return items;
  for (DWORD_PTR i = 0; i < count && i < 100; ++i) {
    // Asked in wide characters: Wine hands another process's item texts over in them.
    wchar_t text[512] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(list, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 2000, &length);
    if (length >= sizeof text / sizeof text[0]) length = 0;
    if (length > 0) SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, 0);
    std::string narrow;
    for (const wchar_t* c = text; *c != 0; ++c) narrow += *c < 0x80 ? static_cast<char>(*c) : '?';
    items.push_back(narrow);
  }
  return items;
}

std::string ClassOf(HWND window) {
  char name[256];
  int length = GetClassNameA(window, name, sizeof name);
  return length > 0 ? std::string(name, length) : std::string();
}

bool IsShown(HWND window) { return window && IsWindowVisible(window); }

bool IsEnabled(HWND window) { return window && IsWindowEnabled(window); }

// If the message times out, state stays 0 and the box reads as not checked; so does the
// indeterminate state of a three-state box.
bool IsChecked(HWND checkBox) {
  DWORD_PTR state = 0;
  SendMessageTimeoutA(checkBox, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
  return state == BST_CHECKED;
}

bool IsDefaultButton(HWND button) {
  // The low four bits of a button's style hold its type, so the other style bits must be masked
  // off before comparing.
  return (GetWindowLongA(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
}

HWND FocusOf(HWND topLevel) {
  // GetFocus would see only the calling thread's own windows; GetGUIThreadInfo can ask about
  // another thread, and fails unless cbSize is set.
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(topLevel, 0);
  return thread && GetGUIThreadInfo(thread, &info) ? info.hwndFocus : 0;
}

HWND WaitForMessageBox(DWORD processId, int timeoutMs, std::string* text) {
  HWND box = WaitForWindow("DARovad", processId, timeoutMs);
  // "#32770" is the system's dialog class. A window with the right caption but another class gives
  // 0, and text is then left untouched.
  if (!box || ClassOf(box) != "#32770") return 0;
  if (text) {
    // The message is the box's static control with text; the icon's static has none.
    text->clear();
    for (HWND label : Descendants(box, "Static")) {
      std::string found = WindowText(label);
      if (!found.empty()) {
        *text = found;
        break;
      }
    }
  }
  return box;
}

bool PressMessageBoxButton(HWND box, const std::string& caption) {
  for (HWND button : Descendants(box, "Button")) {
    std::string text = WindowText(button);
    std::string plain;
    // Dropping the mnemonic marks lets "&Yes" match "Yes".
    for (char c : text)
      if (c != '&') plain += c;
    if (plain == caption) {
      ClickControl(button);
      // True means the click was sent, not that the box has closed.
      return true;
    }
  }
  return false;
}
