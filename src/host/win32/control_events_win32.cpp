// control_events_win32.cpp: Win32 notifications, focus and mouse turned into the model's events; colours and owner drawing.
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "host/win32/host_windows_win32.h"

namespace {

std::map<HWND, WNDPROC>& OriginalProcedures() {
  static std::map<HWND, WNDPROC> procedures;
  return procedures;
}

// The control is still there after an event: its handler may have closed the form.
bool StillShown(HWND window, const Control* control) {
  ControlWindow* record = ControlOfWindow(window);
  return record != nullptr && record->control == control;
}

std::string WindowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowTextA(window, &text[0], length + 1);
  text.resize(static_cast<size_t>(std::max(0, got)));
  return text;
}

void RaiseHandler(const EventHandler& handler) {
  EventHandler running = handler;
  if (running) running();
}

bool IsEntryField(ControlKind kind) {
  return kind == kTextBox || kind == kListBox || kind == kDriveList || kind == kFolderList;
}

int ShiftState(WPARAM keys) {
  return ((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) |
         (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

int ButtonsDown(WPARAM keys) {
  return ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
         ((keys & MK_MBUTTON) ? 4 : 0);
}

// A click on a standard control: the model takes what the window now shows.
void ControlNotified(ControlWindow& record, int code) {
  Control* control = record.control;
  HWND window = record.window;
  switch (control->kind) {
    case kButton:
    case kLabel:  // a link's button
      if (code == BN_CLICKED) control->RaiseClick();
      break;
    case kCheckBox:
      if (code == BN_CLICKED) {
        control->value = control->value == 1 ? 0 : 1;
        SendMessageA(window, BM_SETCHECK, control->value == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
        control->RaiseClick();
      }
      break;
    case kTextBox:
      if (code == EN_CHANGE) {
        // A text the program set arrives here too, already equal to the caption.
        std::string text = WindowText(window);
        if (text != control->caption) {
          control->caption = text;
          control->RaiseChange();
        }
      }
      break;
    case kListBox:
      if (code == LBN_SELCHANGE) {
        ReadListSelection(record);
        control->RaiseClick();
      } else if (code == LBN_DBLCLK) {
        RaiseHandler(control->DblClick);
      }
      break;
    case kFolderList:
      if (code == LBN_SELCHANGE) {
        control->RaiseClick();
      } else if (code == LBN_DBLCLK) {
        if (OpenSelectedFolder(record)) control->RaiseChange();
      }
      break;
    case kDriveList:
      if (code == CBN_SELCHANGE) {
        LRESULT line = SendMessageA(window, CB_GETCURSEL, 0, 0);
        if (line < 0 || static_cast<size_t>(line) >= record.entries.size()) break;
        std::string drive = record.entries[static_cast<size_t>(line)];
        if (CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, drive.c_str(), -1,
                           control->path.substr(0, 2).c_str(), -1) == CSTR_EQUAL) {
          break;
        }
        control->path = drive;
        control->RaiseChange();
      }
      break;
    default:
      break;
  }
}

LRESULT CALLBACK WatchedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::map<HWND, WNDPROC>::iterator found = OriginalProcedures().find(window);
  WNDPROC original = found != OriginalProcedures().end() ? found->second : DefWindowProcA;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    OriginalProcedures().erase(window);
    return CallWindowProcA(original, window, message, wParam, lParam);
  }
  ControlWindow* record = ControlOfWindow(window);
  if (record == nullptr) return CallWindowProcA(original, window, message, wParam, lParam);
  Control* control = record->control;
  const bool drawnOnly = (control->kind == kLabel && !control->isLink) || control->kind == kImage;

  switch (message) {
    case WM_SETFOCUS: {
      LRESULT result = CallWindowProcA(original, window, message, wParam, lParam);
      FormWindow* formWindow = FormOfControl(control);
      if (formWindow == nullptr || !StillShown(window, control)) return result;
      ShowDefaultRole(*formWindow);
      if (control->CanTakeFocus()) formWindow->form->FocusChanged(control);
      return result;
    }
    case WM_KILLFOCUS: {
      LRESULT result = CallWindowProcA(original, window, message, wParam, lParam);
      // Focus leaving a button for a window that is no button shows the default again.
      FormWindow* formWindow = FormOfControl(control);
      if (formWindow != nullptr && StillShown(window, control)) ShowDefaultRole(*formWindow);
      return result;
    }
    case WM_GETDLGCODE:
      // Enter on a link opens it, as on a focused push button.
      if (control->isLink) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      // Enter on another folder than the open one opens it, as in the system's
      // folder dialogs; on the open folder it presses the default button.
      if (control->kind == kFolderList && lParam != 0) {
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        if (key->message == WM_KEYDOWN && key->wParam == VK_RETURN && FolderLineToOpen(*record)) {
          return CallWindowProcA(original, window, message, wParam, lParam) | DLGC_WANTMESSAGE;
        }
      }
      break;
    case WM_KEYDOWN:
      if (control->kind == kFolderList && wParam == VK_RETURN) {
        if (OpenSelectedFolder(*record)) control->RaiseChange();
        return 0;
      }
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (drawnOnly) {
        HandleMouse(*record, window, message, wParam, lParam, true);
        return 0;
      }
      // MouseUp comes before the Click that the release makes.
      HandleMouse(*record, window, message, wParam, lParam, false);
      if (!IsWindow(window)) return 0;
      return CallWindowProcA(original, window, message, wParam, lParam);
    default:
      if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) {
        if (drawnOnly) {
          HandleMouse(*record, window, message, wParam, lParam, true);
          return 0;
        }
        LRESULT result = CallWindowProcA(original, window, message, wParam, lParam);
        ControlWindow* still = ControlOfWindow(window);
        if (still != nullptr && still->control == control) {
          HandleMouse(*still, window, message, wParam, lParam, false);
        }
        return result;
      }
      break;
  }
  return CallWindowProcA(original, window, message, wParam, lParam);
}

}  // namespace

void WatchControlWindow(HWND window) {
  LONG_PTR previous =
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedProcedure));
  if (previous != 0) OriginalProcedures()[window] = reinterpret_cast<WNDPROC>(previous);
}

void HandleMouse(ControlWindow& record, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                 bool makesClick) {
  Control* control = record.control;
  int x = TwipsX(GET_X_LPARAM(lParam));
  int y = TwipsY(GET_Y_LPARAM(lParam));
  int shift = ShiftState(wParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (makesClick) {
        // Captured, so the release is seen also when it happens outside.
        SetCapture(window);
        record.mouseCaptured = true;
        record.doubleClicked = message == WM_LBUTTONDBLCLK;
      }
      control->RaiseMouse(control->MouseDown, 1, shift, x, y);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      control->RaiseMouse(control->MouseDown, 2, shift, x, y);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      control->RaiseMouse(control->MouseDown, 4, shift, x, y);
      break;
    case WM_LBUTTONUP: {
      bool captured = record.mouseCaptured;
      bool doubleClicked = record.doubleClicked;
      record.mouseCaptured = false;
      record.doubleClicked = false;
      // Only a capture of our own: a button loses its press when its capture goes.
      if (captured && GetCapture() == window) ReleaseCapture();
      control->RaiseMouse(control->MouseUp, 1, shift, x, y);
      if (!makesClick || !captured || !StillShown(window, control)) break;
      RECT client;
      POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // A release away from the control is no click.
      if (!GetClientRect(window, &client) || !PtInRect(&client, at)) break;
      if (doubleClicked) {
        RaiseHandler(control->DblClick);
      } else {
        control->RaiseClick();
      }
      break;
    }
    case WM_RBUTTONUP:
      control->RaiseMouse(control->MouseUp, 2, shift, x, y);
      break;
    case WM_MBUTTONUP:
      control->RaiseMouse(control->MouseUp, 4, shift, x, y);
      break;
    case WM_MOUSEMOVE:
      control->RaiseMouse(control->MouseMove, ButtonsDown(wParam), shift, x, y);
      break;
    default:
      break;
  }
}

LRESULT HandleCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  FormWindow* formWindow = FormOfWindow(GetAncestor(window, GA_ROOT));
  if (formWindow == nullptr) return 0;
  HWND child = reinterpret_cast<HWND>(lParam);
  int id = LOWORD(wParam);
  int code = HIWORD(wParam);
  ControlWindow* record = nullptr;
  if (child != 0) {
    record = ControlOfWindow(child);
    // A frame's border sends nothing the model wants.
    if (record != nullptr && record->window != child) return 0;
  } else if (id == IDCANCEL) {
    // Esc, through the dialog keys.
    PressCancel(*formWindow);
    return 0;
  } else {
    record = ControlOfId(*formWindow, id);
  }
  if (record != nullptr) ControlNotified(*record, code);
  return 0;
}

COLORREF EffectiveBackColor(const Control* control, const Form& form) {
  // A bounded walk: a container chain cannot be longer than the form's controls.
  size_t steps = form.Controls().size() + 1;
  for (const Control* at = control; at != nullptr && steps-- > 0; at = at->parent) {
    if (at->backColor != kColorDefault) return at->backColor & 0x00FFFFFF;
  }
  return form.backColor != kColorDefault ? (form.backColor & 0x00FFFFFF) : CLR_INVALID;
}

void FillBackground(const Control* control, const Form& form, HDC dc, const RECT& area) {
  COLORREF color = EffectiveBackColor(control, form);
  HBRUSH brush = color == CLR_INVALID ? GetSysColorBrush(COLOR_BTNFACE) : BrushFor(color);
  if (brush != 0) FillRect(dc, &area, brush);
}

LRESULT HandleControlColor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  ControlWindow* record = ControlOfWindow(reinterpret_cast<HWND>(lParam));
  FormWindow* formWindow = record != nullptr ? FormOfControl(record->control) : nullptr;
  if (formWindow == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  const Control& control = *record->control;
  // Entry fields keep the system's window colour unless given their own; the
  // rest show their container's colour (a label on a page takes the page's).
  COLORREF back = CLR_INVALID;
  if (control.backColor != kColorDefault) {
    back = control.backColor & 0x00FFFFFF;
  } else if (!IsEntryField(control.kind)) {
    back = EffectiveBackColor(&control, *formWindow->form);
  }
  COLORREF fore = control.foreColor != kColorDefault ? (control.foreColor & 0x00FFFFFF) : CLR_INVALID;
  if (back == CLR_INVALID && fore == CLR_INVALID) return DefWindowProcA(window, message, wParam, lParam);
  LRESULT brush = back == CLR_INVALID ? DefWindowProcA(window, message, wParam, lParam)
                                      : reinterpret_cast<LRESULT>(BrushFor(back));
  if (fore != CLR_INVALID) SetTextColor(dc, fore);
  if (back != CLR_INVALID) SetBkColor(dc, back);
  return brush;
}

bool HandleDrawItem(const DRAWITEMSTRUCT* item) {
  if (DrawListLine(item) || DrawLinkLabel(item)) return true;
  if (item == nullptr || item->CtlType != ODT_STATIC) return false;
  ControlWindow* record = ControlOfWindow(item->hwndItem);
  FormWindow* formWindow = record != nullptr ? FormOfControl(record->control) : nullptr;
  if (formWindow == nullptr) return false;
  const Control& control = *record->control;
  HDC dc = item->hDC;
  RECT area = item->rcItem;
  FillBackground(control.kind == kImage ? &control : control.parent, *formWindow->form, dc, area);

  if (control.kind == kLine) {
    POINT from, to;
    LineEnds(control, &from, &to);
    COLORREF color = control.foreColor != kColorDefault ? (control.foreColor & 0x00FFFFFF)
                                                        : GetSysColor(COLOR_WINDOWTEXT);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    if (pen == 0) return true;
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, from.x, from.y, 0);
    LineTo(dc, to.x, to.y);
    SelectObject(dc, previous);
    DeleteObject(pen);
    return true;
  }

  HBITMAP picture = PictureBitmap(control.pictureId);
  BITMAP info;
  if (picture == 0 || GetObjectA(picture, sizeof info, &info) == 0) return true;
  HDC source = CreateCompatibleDC(dc);
  if (source == 0) return true;
  HGDIOBJ previous = SelectObject(source, picture);
  const int width = info.bmWidth, height = std::abs(info.bmHeight);
  if (control.stretch) {
    // HALFTONE averages the pixels it drops; it needs the brush origin set after it.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, 0);
    StretchBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, 0,
               0, width, height, SRCCOPY);
  } else {
    BitBlt(dc, area.left, area.top, width, height, source, 0, 0, SRCCOPY);
  }
  SelectObject(source, previous);
  DeleteDC(source);
  return true;
}
