// form_windows_win32.cpp: a form's top-level window: made at the first show, shown, hidden, moved and destroyed.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/win32/canvas_win32.h"
#include "host/win32/form_host_win32.h"
#include "host/win32/host_windows_win32.h"
#include "ui/canvas.h"
#include "ui/form_host.h"
#include "ui/window_icon.h"

namespace {

std::vector<std::unique_ptr<FormWindow>>& Forms() {
  static std::vector<std::unique_ptr<FormWindow>> forms;
  return forms;
}

// Every control window and frame border, to its record.
std::map<HWND, ControlWindow*>& Windows() {
  static std::map<HWND, ControlWindow*> windows;
  return windows;
}

DWORD FormStyle(const Form& form) {
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  style |= form.border == kBorderFixedDialog ? WS_POPUP : WS_OVERLAPPED;
  if (form.minButton) style |= WS_MINIMIZEBOX;
  if (form.maxButton) style |= WS_MAXIMIZEBOX;
  return style;
}

DWORD FormExStyle(const Form& form) {
  DWORD style = WS_EX_CONTROLPARENT;
  if (form.border == kBorderFixedDialog) style |= WS_EX_DLGMODALFRAME;
  if (form.showInTaskbar) style |= WS_EX_APPWINDOW;
  return style;
}

// The layouts place controls up to the form's very width and height, so the
// size in twips is the client area's; the frame goes around it.
RECT OuterRect(const Form& form, DWORD style, DWORD exStyle) {
  RECT rect = {0, 0, std::max(0, PixelsX(form.width)), std::max(0, PixelsY(form.height))};
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  RECT placed = {PixelsX(form.left), PixelsY(form.top), 0, 0};
  placed.right = placed.left + (rect.right - rect.left);
  placed.bottom = placed.top + (rect.bottom - rect.top);
  return placed;
}

// A form without a taskbar button is owned by the window it was opened from,
// which keeps it above that window and off the taskbar.
HWND OwnerFor(const Form& form) {
  if (form.showInTaskbar) return 0;
  HWND active = GetActiveWindow();
  if (active != 0 && FormOfWindow(active) != nullptr) return active;
  for (FormWindow* other : AllFormWindows()) {
    if (IsWindowVisible(other->window)) return other->window;
  }
  return 0;
}

void SetIcons(HWND window, int iconId) {
  if (iconId <= 0 || iconId > 0xFFFF) return;
  // Shared icons are freed by the system with the module.
  HANDLE big = LoadImageA(HostInstance(), MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED);
  HANDLE small = LoadImageA(HostInstance(), MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                            GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED);
  if (big != 0) SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (small != 0) SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void InitCommonControlsOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
}

FormWindow* CreateFormWindows(Form& form) {
  if (!RegisterHostClasses()) return nullptr;
  InitCommonControlsOnce();
  DWORD style = FormStyle(form), exStyle = FormExStyle(form);
  RECT outer = OuterRect(form, style, exStyle);
  HWND window = CreateWindowExA(exStyle, FormClassName(), form.caption.c_str(), style, outer.left,
                                outer.top, outer.right - outer.left, outer.bottom - outer.top,
                                OwnerFor(form), 0, HostInstance(), 0);
  if (window == 0) return nullptr;
  FormWindow* formWindow = AddFormWindow(form, window);
  SetIcons(window, form.iconId);
  HostSmallIconChanged(form);
  // Creation order is tab order; a container is made before what it holds.
  std::vector<Control*> ordered;
  for (const std::unique_ptr<Control>& control : form.Controls()) ordered.push_back(control.get());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
  for (Control* control : ordered) CreateControlWindow(*formWindow, *control);
  ShowDefaultRole(*formWindow);
  return formWindow;
}

bool FocusInside(HWND window) {
  HWND focus = GetFocus();
  return focus != 0 && (focus == window || IsChild(window, focus));
}

COLORREF BoxColor(HWND window) {
  if (FormWindow* formWindow = FormOfWindow(window)) {
    return EffectiveBackColor(nullptr, *formWindow->form);
  }
  ControlWindow* box = ControlOfWindow(window);
  FormWindow* owner = box != nullptr ? FormOfControl(box->control) : nullptr;
  return owner != nullptr ? EffectiveBackColor(box->control, *owner->form) : CLR_INVALID;
}

void FillWithColor(HDC dc, const RECT& area, COLORREF color) {
  HBRUSH brush = color == CLR_INVALID ? GetSysColorBrush(COLOR_BTNFACE) : BrushFor(color);
  if (brush != 0) FillRect(dc, &area, brush);
}

// A picture box shows its drawing when it has one, else its background and picture.
void PaintPictureBox(Control& box, HWND window, HDC dc) {
  if (PaintCanvasInto(box, dc)) return;
  RECT client;
  GetClientRect(window, &client);
  FillWithColor(dc, client, BoxColor(window));
  HBITMAP picture = PictureBitmap(box.pictureId);
  BITMAP info;
  if (picture == 0 || GetObjectA(picture, sizeof info, &info) == 0) return;
  HDC source = CreateCompatibleDC(dc);
  if (source == 0) return;
  HGDIOBJ previous = SelectObject(source, picture);
  BitBlt(dc, 0, 0, info.bmWidth, std::abs(info.bmHeight), source, 0, 0, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
}

Control* PictureBoxOf(HWND window) {
  ControlWindow* box = ControlOfWindow(window);
  return box != nullptr && box->control->kind == kPictureBox ? box->control : nullptr;
}

void PaintArea(HWND window, HDC dc) {
  if (Control* box = PictureBoxOf(window)) {
    PaintPictureBox(*box, window, dc);
    return;
  }
  RECT client;
  GetClientRect(window, &client);
  FillWithColor(dc, client, BoxColor(window));
}

bool IsMouseMessage(UINT message) {
  return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK;
}

}  // namespace

FormWindow* FindFormWindow(const Form* form) {
  for (std::unique_ptr<FormWindow>& entry : Forms()) {
    if (entry->form == form) return entry.get();
  }
  return nullptr;
}

FormWindow* FormOfWindow(HWND window) {
  if (window == 0) return nullptr;
  for (std::unique_ptr<FormWindow>& entry : Forms()) {
    if (entry->window == window) return entry.get();
  }
  return nullptr;
}

ControlWindow* FindControlWindow(const Control* control) {
  if (control == nullptr) return nullptr;
  FormWindow* formWindow = FindFormWindow(control->form);
  if (formWindow == nullptr) return nullptr;
  std::map<const Control*, ControlWindow>::iterator found = formWindow->controls.find(control);
  return found == formWindow->controls.end() ? nullptr : &found->second;
}

ControlWindow* ControlOfWindow(HWND window) {
  std::map<HWND, ControlWindow*>::iterator found = Windows().find(window);
  return found == Windows().end() ? nullptr : found->second;
}

ControlWindow* ControlOfId(FormWindow& formWindow, int id) {
  for (std::map<const Control*, ControlWindow>::value_type& entry : formWindow.controls) {
    if (entry.second.id == id) return &entry.second;
  }
  return nullptr;
}

FormWindow* FormOfControl(const Control* control) {
  return control != nullptr ? FindFormWindow(control->form) : nullptr;
}

std::vector<FormWindow*> AllFormWindows() {
  std::vector<FormWindow*> all;
  for (std::unique_ptr<FormWindow>& entry : Forms()) all.push_back(entry.get());
  return all;
}

FormWindow* AddFormWindow(Form& form, HWND window) {
  Forms().push_back(std::make_unique<FormWindow>());
  FormWindow* formWindow = Forms().back().get();
  formWindow->form = &form;
  formWindow->window = window;
  return formWindow;
}

void IndexWindow(HWND window, ControlWindow* record) {
  if (window != 0) Windows()[window] = record;
}

void RemoveFormWindow(const Form* form) {
  std::vector<std::unique_ptr<FormWindow>>& forms = Forms();
  for (size_t i = 0; i < forms.size(); ++i) {
    if (forms[i]->form != form) continue;
    for (std::map<const Control*, ControlWindow>::value_type& entry : forms[i]->controls) {
      Windows().erase(entry.second.window);
      if (entry.second.groupBox != 0) Windows().erase(entry.second.groupBox);
    }
    forms.erase(forms.begin() + i);
    return;
  }
}

const char* FormClassName() { return "DARovadForm"; }
const char* BoxClassName() { return "DARovadBox"; }

bool RegisterHostClasses() {
  static bool registered = false;
  if (registered) return true;
  LendMessageRouting();
  AllowTaskbarButtonMessage();
  WNDCLASSEXA form = {};
  form.cbSize = sizeof form;
  form.lpfnWndProc = HostWindowProc;
  form.hInstance = HostInstance();
  form.hCursor = LoadCursor(0, IDC_ARROW);
  form.lpszClassName = FormClassName();
  WNDCLASSEXA box = form;
  box.lpszClassName = BoxClassName();
  box.style = CS_DBLCLKS;
  registered = RegisterClassExA(&form) != 0 && RegisterClassExA(&box) != 0;
  return registered;
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FormWindow* formWindow = FormOfWindow(window);
  ControlWindow* box = formWindow == nullptr ? ControlOfWindow(window) : nullptr;
  if (formWindow == nullptr && box == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  FormWindow* owner = formWindow != nullptr ? formWindow : FormOfControl(box->control);
  if (formWindow != nullptr && message != 0 && message == TaskbarButtonMessage()) {
    TaskbarButtonCreated(window);
    return 0;
  }

  switch (message) {
    case WM_COMMAND:
      return HandleCommand(window, wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return HandleControlColor(window, message, wParam, lParam);
    case WM_DRAWITEM:
      if (HandleDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_ERASEBKGND:
      // A picture box with a drawing paints all of itself; erasing first would flicker.
      if (Control* picture = PictureBoxOf(window)) {
        if (CanvasImageDC(*picture) != 0) return 1;
      }
      {
        RECT client;
        GetClientRect(window, &client);
        FillWithColor(reinterpret_cast<HDC>(wParam), client, BoxColor(window));
      }
      return 1;
    case WM_PRINTCLIENT:
      PaintArea(window, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc != 0) {
        if (Control* picture = PictureBoxOf(window)) PaintPictureBox(*picture, window, dc);
        EndPaint(window, &paint);
      }
      return 0;
    }
    case WM_SETFOCUS:
      // Activation, or the focused control was hidden: the focus belongs on a control.
      if (owner != nullptr) RestoreFocus(*owner);
      return 0;
    case WM_TIMER:
      if (formWindow != nullptr) {
        ControlWindow* timer = ControlOfId(*formWindow, static_cast<int>(wParam));
        if (timer != nullptr && timer->control->kind == kTimer && timer->timerRunning) {
          timer->control->RaiseTimer();
        }
        return 0;
      }
      break;
    case WM_CLOSE:
      // The close box, Alt+F4 and the system menu all ask the form's close check.
      if (formWindow != nullptr) {
        formWindow->form->Close();
        return 0;
      }
      break;
    case WM_QUERYENDSESSION:
      if (formWindow != nullptr) return formWindow->form->Close() ? TRUE : FALSE;
      break;
    case DM_GETDEFID:
      if (formWindow != nullptr) return HandleDefaultId(*formWindow);
      break;
    case DM_SETDEFID:
      // The model owns the default role.
      if (formWindow != nullptr) return TRUE;
      break;
    case WM_NEXTDLGCTL:
      if (formWindow != nullptr) {
        HandleNextControl(*formWindow, wParam, lParam);
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      if (formWindow != nullptr) {
        MouseHandler handler = formWindow->form->MouseMove;  // it may close the form
        if (handler) {
          handler((wParam & MK_LBUTTON ? 1 : 0) | (wParam & MK_RBUTTON ? 2 : 0) |
                      (wParam & MK_MBUTTON ? 4 : 0),
                  (wParam & MK_SHIFT ? 1 : 0) | (wParam & MK_CONTROL ? 2 : 0) |
                      (GetKeyState(VK_MENU) < 0 ? 4 : 0),
                  TwipsX(GET_X_LPARAM(lParam)), TwipsY(GET_Y_LPARAM(lParam)));
        }
        return 0;
      }
      if (box != nullptr) {
        HandleMouse(*box, window, message, wParam, lParam, true);
        return 0;
      }
      break;
    default:
      if (box != nullptr && IsMouseMessage(message)) {
        HandleMouse(*box, window, message, wParam, lParam, true);
        return 0;
      }
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND HostWindowOf(const Control& control) {
  ControlWindow* record = FindControlWindow(&control);
  return record != nullptr ? record->window : 0;
}

HWND HostWindowOfForm(const Form& form) {
  FormWindow* formWindow = FindFormWindow(&form);
  return formWindow != nullptr ? formWindow->window : 0;
}

void HostShowForm(Form& form) {
  FormWindow* formWindow = FindFormWindow(&form);
  if (formWindow == nullptr) formWindow = CreateFormWindows(form);
  if (formWindow == nullptr) return;
  HWND window = formWindow->window;
  if (IsWindowVisible(window)) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(window);
  } else {
    ShowWindow(window, SW_SHOW);
  }
  UpdateWindow(window);
  // Activation gives the focus to the form itself; it belongs on a control.
  if (GetActiveWindow() == window && (!FocusInside(window) || GetFocus() == window)) {
    RestoreFocus(*formWindow);
  }
}

void HostCreateFormHidden(Form& form) {
  if (FindFormWindow(&form) == nullptr) CreateFormWindows(form);
}

void HostHideForm(Form& form) {
  FormWindow* formWindow = FindFormWindow(&form);
  if (formWindow == nullptr) return;
  // The owners come back first, so that the activation goes to them.
  if (formWindow->modal) ReleaseOwners(*formWindow);
  ShowWindow(formWindow->window, SW_HIDE);
}

void HostDestroyForm(Form& form) {
  for (const std::unique_ptr<Control>& control : form.Controls()) {
    if (control->kind == kPictureBox) ForgetCanvas(*control);
  }
  FormWindow* formWindow = FindFormWindow(&form);
  if (formWindow == nullptr) return;
  if (formWindow->modal) ReleaseOwners(*formWindow);
  HWND window = formWindow->window;
  for (std::map<const Control*, ControlWindow>::value_type& entry : formWindow->controls) {
    if (entry.second.timerRunning) KillTimer(window, entry.second.id);
  }
  // The records go first: nothing the destruction sends reaches the model.
  RemoveFormWindow(&form);
  DestroyWindow(window);
  if (Forms().empty()) FreeFontsAndBrushes();
}

void HostFormChanged(Form& form) {
  FormWindow* formWindow = FindFormWindow(&form);
  if (formWindow == nullptr) return;
  HWND window = formWindow->window;
  char current[512] = "";
  GetWindowTextA(window, current, sizeof current);
  if (form.caption.c_str() != std::string(current)) SetWindowTextA(window, form.caption.c_str());
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
  RECT outer = OuterRect(form, style & ~WS_VISIBLE, exStyle);
  SetWindowPos(window, 0, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
