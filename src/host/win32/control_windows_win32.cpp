// control_windows_win32.cpp: the child window of each control kind, and model changes applied to it.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "host/win32/form_host_win32.h"
#include "host/win32/host_windows_win32.h"
#include "ui/form_host.h"

namespace {

// Room below a drive list's field for its dropped-down list.
const int kDropDownPixels = 160;

struct WindowShape {
  const char* className;
  DWORD style;
  DWORD exStyle;
};

// Labels, images and lines are drawn-only; like the toolkit's windowless
// controls they lie beneath every windowed control of their container.
bool IsGraphical(ControlKind kind) { return kind == kLabel || kind == kImage || kind == kLine; }

bool IsStandardClass(ControlKind kind) {
  return kind != kPictureBox && kind != kPanel && kind != kFrame && kind != kTimer;
}

WindowShape ShapeOf(const Control& control) {
  DWORD base = WS_CHILD | WS_CLIPSIBLINGS;
  if (control.visible) base |= WS_VISIBLE;
  if (!control.enabled) base |= WS_DISABLED;
  switch (control.kind) {
    case kLabel:
      // A button takes the focus and the keys a link needs; it is drawn as a link.
      if (control.isLink) return {"BUTTON", base | WS_TABSTOP | BS_OWNERDRAW, 0};
      // SS_NOTIFY makes a label hit-testable, for its mouse events and clicks.
      return {"STATIC", base | SS_NOTIFY | (control.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP), 0};
    case kButton:
      return {"BUTTON", base | WS_TABSTOP | (control.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
              0};
    case kCheckBox:
      // Not an auto box: the model owns the value and the host shows it, all three states.
      return {"BUTTON", base | WS_TABSTOP | BS_3STATE | BS_MULTILINE, 0};
    case kTextBox:
      return {"EDIT", base | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case kListBox:
      return {"LISTBOX",
              base | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                  (control.multiSelect ? LBS_MULTIPLESEL : 0),
              WS_EX_CLIENTEDGE};
    case kFolderList:
      // Owner-drawn for the folder icons and the tree's indentation.
      return {"LISTBOX",
              base | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                  LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
              WS_EX_CLIENTEDGE};
    case kDriveList:
      return {"COMBOBOX",
              base | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
              0};
    case kPictureBox:
    case kPanel:
      return {BoxClassName(), base | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case kFrame:
      // Its border draws nothing inside, so the frame paints under its controls.
      return {BoxClassName(), base, WS_EX_CONTROLPARENT};
    case kImage:
      return {"STATIC", base | SS_OWNERDRAW | SS_NOTIFY, 0};
    case kLine:
      return {"STATIC", base | SS_OWNERDRAW, 0};
    case kTimer:
      break;
  }
  return {nullptr, 0, 0};
}

int Clamp(long long value) {
  return static_cast<int>(std::max<long long>(INT_MIN / 2, std::min<long long>(INT_MAX / 2, value)));
}

RECT PlacementOf(const Control& control) {
  RECT rect;
  if (control.kind == kLine) {
    POINT from = {PixelsX(control.left), PixelsY(control.top)};
    POINT to = {PixelsX(Clamp(0LL + control.left + control.width)),
                PixelsY(Clamp(0LL + control.top + control.height))};
    // A line is one pixel thick; its window is the box around its two ends.
    rect.left = std::min(from.x, to.x);
    rect.top = std::min(from.y, to.y);
    rect.right = rect.left + std::max<LONG>(1, std::labs(to.x - from.x));
    rect.bottom = rect.top + std::max<LONG>(1, std::labs(to.y - from.y));
    return rect;
  }
  rect.left = PixelsX(control.left);
  rect.top = PixelsY(control.top);
  rect.right = rect.left + std::max(0, PixelsX(control.width));
  rect.bottom = rect.top + std::max(0, PixelsY(control.height));
  if (control.kind == kDriveList) rect.bottom += kDropDownPixels;
  return rect;
}

bool ShowsCaption(ControlKind kind) {
  return kind == kLabel || kind == kButton || kind == kCheckBox || kind == kTextBox;
}

int CheckState(int value) {
  return value == 1 ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
}

void PlaceInStack(FormWindow& formWindow, HWND parent, HWND window, ControlKind kind) {
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  std::map<HWND, HWND>& last = IsGraphical(kind) ? formWindow.lastGraphical : formWindow.lastWindowed;
  HWND after = last[parent];
  if (after == 0) after = IsGraphical(kind) ? HWND_BOTTOM : HWND_TOP;
  SetWindowPos(window, after, 0, 0, 0, 0, flags);
  last[parent] = window;
  // A frame's border stays beneath everything the frame holds.
  ControlWindow* container = ControlOfWindow(parent);
  if (container != nullptr && container->groupBox != 0) {
    SetWindowPos(container->groupBox, HWND_BOTTOM, 0, 0, 0, 0, flags);
  }
}

HWND ParentWindowFor(FormWindow& formWindow, Control& control) {
  if (control.parent == nullptr || control.parent->form != formWindow.form) return formWindow.window;
  if (!CreateControlWindow(formWindow, *control.parent)) return formWindow.window;
  ControlWindow* parent = FindControlWindow(control.parent);
  return parent != nullptr && parent->window != 0 ? parent->window : formWindow.window;
}

bool FocusInside(HWND window) {
  HWND focus = GetFocus();
  return focus != 0 && (focus == window || IsChild(window, focus));
}

void ShowCaption(ControlWindow& record) {
  Control& control = *record.control;
  HWND target = record.groupBox != 0 ? record.groupBox : record.window;
  if (record.groupBox == 0 && !ShowsCaption(control.kind)) return;
  if (control.kind == kTextBox) {
    // Setting an equal text would move the caret under the user's hands.
    int length = GetWindowTextLengthA(target);
    std::string current(static_cast<size_t>(std::max(0, length)) + 1, '\0');
    int got = GetWindowTextA(target, &current[0], length + 1);
    current.resize(static_cast<size_t>(std::max(0, got)));
    if (current == control.caption.c_str()) return;
  }
  SetWindowTextA(target, control.caption.c_str());
}

void Place(ControlWindow& record) {
  RECT rect = PlacementOf(*record.control);
  MoveWindow(record.window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
             TRUE);
  if (record.groupBox != 0) {
    MoveWindow(record.groupBox, 0, 0, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  }
}

// A label sized to its text: measured in its own font as the static control
// draws it (the & of an accelerator takes no room), the model told the size.
void FitToText(ControlWindow& record) {
  Control& control = *record.control;
  if (control.kind != kLabel || !control.autoSize || record.window == 0) return;
  HDC dc = GetDC(record.window);
  if (dc == 0) return;
  HGDIOBJ previous = SelectObject(dc, FontFor(control.font));
  RECT box = {0, 0, control.wordWrap ? std::max(1, PixelsX(control.width)) : 0, 0};
  UINT format = DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | (control.wordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextA(dc, control.caption.c_str(), -1, &box, format);
  SelectObject(dc, previous);
  ReleaseDC(record.window, dc);
  // The measure leaves out how far a slanted last letter leans past its cell.
  int width = box.right - box.left + (control.font.italic && !control.wordWrap ? 2 : 0);
  int height = box.bottom - box.top;
  RECT placed = PlacementOf(control);
  if (!control.wordWrap) control.width = TwipsX(width);
  control.height = TwipsY(height);
  MoveWindow(record.window, placed.left, placed.top,
             control.wordWrap ? placed.right - placed.left : width, height, TRUE);
}

}  // namespace

void LineEnds(const Control& line, POINT* from, POINT* to) {
  RECT box = PlacementOf(line);
  POINT a = {PixelsX(line.left), PixelsY(line.top)};
  POINT b = {PixelsX(Clamp(0LL + line.left + line.width)), PixelsY(Clamp(0LL + line.top + line.height))};
  from->x = a.x - box.left;
  from->y = a.y - box.top;
  to->x = b.x - box.left;
  to->y = b.y - box.top;
}

bool CreateControlWindow(FormWindow& formWindow, Control& control) {
  if (formWindow.controls.count(&control) != 0) return true;
  // Recorded before its container is made, so a container loop ends here.
  ControlWindow& record = formWindow.controls[&control];
  record.control = &control;
  record.id = formWindow.nextId++;
  if (control.kind == kTimer) {
    UpdateTimer(formWindow, record);
    return true;
  }
  HWND parent = ParentWindowFor(formWindow, control);
  WindowShape shape = ShapeOf(control);
  RECT rect = PlacementOf(control);
  const char* text = ShowsCaption(control.kind) ? control.caption.c_str() : "";
  HWND window = CreateWindowExA(shape.exStyle, shape.className, text, shape.style, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(record.id)),
                                HostInstance(), 0);
  if (window == 0) {
    formWindow.controls.erase(&control);
    return false;
  }
  record.window = window;
  IndexWindow(window, &record);
  if (IsStandardClass(control.kind)) WatchControlWindow(window);
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control.font)), FALSE);
  PlaceInStack(formWindow, parent, window, control.kind);
  FitToText(record);

  switch (control.kind) {
    case kFrame:
      record.groupBox = CreateWindowExA(
          0, "BUTTON", control.caption.c_str(),
          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX | (control.enabled ? 0 : WS_DISABLED),
          0, 0, rect.right - rect.left, rect.bottom - rect.top, window, 0, HostInstance(), 0);
      IndexWindow(record.groupBox, &record);
      SendMessageA(record.groupBox, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control.font)),
                   FALSE);
      break;
    case kCheckBox:
      SendMessageA(window, BM_SETCHECK, CheckState(control.value), 0);
      break;
    case kTextBox:
      SendMessageA(window, EM_LIMITTEXT, 0, 0);
      break;
    case kListBox:
      FillList(record);
      break;
    case kDriveList:
      FillDriveList(record);
      break;
    case kFolderList:
      FillFolderList(record);
      break;
    default:
      break;
  }
  return true;
}

void UpdateTimer(FormWindow& formWindow, ControlWindow& record) {
  const Control& timer = *record.control;
  if (!timer.enabled || timer.interval <= 0) {
    if (record.timerRunning) KillTimer(formWindow.window, record.id);
    record.timerRunning = false;
    return;
  }
  // Enabling a running timer again leaves its countdown alone; a new interval restarts it.
  if (record.timerRunning && record.timerInterval == timer.interval) return;
  record.timerRunning = SetTimer(formWindow.window, record.id, timer.interval, 0) != 0;
  record.timerInterval = timer.interval;
}

void ApplyControlChange(FormWindow& formWindow, ControlWindow& record, ControlProperty property) {
  Control& control = *record.control;
  if (control.kind == kTimer) {
    if (property == kPropTimer || property == kPropEnabled) UpdateTimer(formWindow, record);
    return;
  }
  HWND window = record.window;
  if (window == 0) return;
  switch (property) {
    case kPropPlacement:
      Place(record);
      FitToText(record);
      break;
    case kPropCaption:
      ShowCaption(record);
      FitToText(record);
      break;
    case kPropVisible: {
      bool hadFocus = FocusInside(window);
      ShowWindow(window, control.visible ? SW_SHOWNA : SW_HIDE);
      if (!control.visible && hadFocus) MoveFocusFrom(formWindow, control);
      break;
    }
    case kPropEnabled: {
      // Windows leaves no window with the focus when its window is disabled,
      // and then no key reaches the form's dialog keys.
      bool hadFocus = FocusInside(window);
      EnableWindow(window, control.enabled);
      if (record.groupBox != 0) EnableWindow(record.groupBox, control.enabled);
      if (!control.enabled && hadFocus) MoveFocusFrom(formWindow, control);
      break;
    }
    case kPropValue:
      if (control.kind == kCheckBox) SendMessageA(window, BM_SETCHECK, CheckState(control.value), 0);
      break;
    case kPropColors:
    case kPropPicture:
      // Controls with the default colour take their container's: repaint them all.
      RedrawWindow(window, 0, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      break;
    case kPropFont:
      SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control.font)), TRUE);
      FitToText(record);
      if (record.groupBox != 0) {
        SendMessageA(record.groupBox, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control.font)),
                     TRUE);
      }
      break;
    case kPropDefault:
      ShowDefaultRole(formWindow);
      break;
    case kPropItems:
      if (control.kind == kListBox) FillList(record);
      break;
    case kPropSelection:
      if (control.kind == kListBox) ShowListSelection(record);
      break;
    case kPropPath:
      if (control.kind == kDriveList) FillDriveList(record);
      if (control.kind == kFolderList) FillFolderList(record);
      break;
    case kPropTimer:
      break;
  }
}

void HostControlChanged(Control& control, ControlProperty property) {
  FormWindow* formWindow = FormOfControl(&control);
  if (formWindow == nullptr) return;  // shown from the model's state at the first show
  ControlWindow* record = FindControlWindow(&control);
  if (record == nullptr) {
    // Added after the form got its windows: made now, from its current state.
    CreateControlWindow(*formWindow, control);
    return;
  }
  ApplyControlChange(*formWindow, *record, property);
}
