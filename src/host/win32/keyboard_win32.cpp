// keyboard_win32.cpp: the dialog keys of a form (Enter, Esc, Tab, & letters), its focus and its displayed default button.
//
// Forms are plain windows, not dialogs, but every message for one goes through
// IsDialogMessageA with the form's window as the dialog: it walks Tab through
// the children (into containers marked WS_EX_CONTROLPARENT), asks DM_GETDEFID
// for Enter, sends IDCANCEL for Esc and presses the control of an & letter.
// The answers a dialog's own procedure would give are given here from the model.
#include <algorithm>
#include <vector>

#include "host/win32/host_windows_win32.h"
#include "ui/form_host.h"

namespace {

std::vector<Control*> InTabOrder(const Form& form) {
  std::vector<Control*> ordered;
  for (const std::unique_ptr<Control>& control : form.Controls()) ordered.push_back(control.get());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
  return ordered;
}

// What Tab stops at: a picture box takes the focus only when it is given.
bool IsTabStop(FormWindow& formWindow, const Control* control) {
  if (control->kind == kPictureBox || !control->CanTakeFocus()) return false;
  std::map<const Control*, ControlWindow>::iterator found = formWindow.controls.find(control);
  return found != formWindow.controls.end() && found->second.window != 0;
}

// The first tab stop after the control in tab order, going round; null when none.
Control* NextTabStop(FormWindow& formWindow, const Control* after) {
  std::vector<Control*> ordered = InTabOrder(*formWindow.form);
  size_t start = 0;
  for (size_t i = 0; i < ordered.size(); ++i) {
    if (ordered[i] == after) start = i + 1;
  }
  for (size_t step = 0; step < ordered.size(); ++step) {
    Control* candidate = ordered[(start + step) % ordered.size()];
    if (candidate != after && IsTabStop(formWindow, candidate)) return candidate;
  }
  return nullptr;
}

void FocusControl(FormWindow& formWindow, Control* control) {
  std::map<const Control*, ControlWindow>::iterator found = formWindow.controls.find(control);
  if (found == formWindow.controls.end() || found->second.window == 0) return;
  if (GetFocus() != found->second.window) SetFocus(found->second.window);
}

}  // namespace

void ShowDefaultRole(FormWindow& formWindow) {
  ControlWindow* focused = ControlOfWindow(GetFocus());
  Control* shown = formWindow.form->DefaultButton();
  // As in dialogs, a push button with the focus is the one Enter presses.
  if (focused != nullptr && focused->control->form == formWindow.form &&
      focused->control->kind == kButton && focused->window == GetFocus()) {
    shown = focused->control;
  }
  // Enter opens a focused link: no button shows that it would press it.
  if (focused != nullptr && focused->control->isLink && focused->window == GetFocus()) shown = nullptr;
  for (std::map<const Control*, ControlWindow>::value_type& entry : formWindow.controls) {
    ControlWindow& record = entry.second;
    if (record.control->kind != kButton || record.window == 0) continue;
    LONG style = GetWindowLongA(record.window, GWL_STYLE);
    bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    bool wanted = record.control == shown;
    if (isDefault == wanted) continue;
    DWORD type = wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    SendMessageA(record.window, BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | type, TRUE);
  }
}

void RestoreFocus(FormWindow& formWindow) {
  Control* focused = formWindow.form->Focused();
  Control* target = focused != nullptr && focused->CanTakeFocus() &&
                            formWindow.controls.count(focused) != 0
                        ? focused
                        : NextTabStop(formWindow, focused);
  if (target != nullptr) FocusControl(formWindow, target);
}

void MoveFocusFrom(FormWindow& formWindow, Control& control) {
  // Windows may already have moved it on, to a control that can have it.
  ControlWindow* now = ControlOfWindow(GetFocus());
  if (now != nullptr && now->control != &control && now->control->form == formWindow.form &&
      now->control->CanTakeFocus()) {
    return;
  }
  Control* target = NextTabStop(formWindow, &control);
  if (target != nullptr) {
    FocusControl(formWindow, target);
  } else {
    // Keys still reach the form's dialog keys (Esc) when the form itself has the focus.
    SetFocus(formWindow.window);
  }
}

LRESULT HandleDefaultId(FormWindow& formWindow) {
  Control* button = formWindow.form->DefaultButton();
  if (button == nullptr || !button->CanTakeFocus()) return 0;
  std::map<const Control*, ControlWindow>::iterator found = formWindow.controls.find(button);
  if (found == formWindow.controls.end() || found->second.window == 0) return 0;
  return MAKELRESULT(found->second.id, DC_HASDEFID);
}

void HandleNextControl(FormWindow& formWindow, WPARAM wParam, LPARAM lParam) {
  if (LOWORD(lParam) != 0) {
    HWND target = reinterpret_cast<HWND>(wParam);
    ControlWindow* record = ControlOfWindow(target);
    // The & letter of a label or frame: the next control in tab order gets the
    // focus, which the following "next" message asks for.
    if (record != nullptr && (record->control->kind == kLabel || record->control->kind == kFrame)) {
      formWindow.pendingMnemonic = record->control;
      return;
    }
    formWindow.pendingMnemonic = nullptr;
    if (target != 0) SetFocus(target);
    return;
  }
  const bool previous = wParam != 0;
  Control* mnemonic = formWindow.pendingMnemonic;
  formWindow.pendingMnemonic = nullptr;
  if (mnemonic != nullptr && !previous) {
    Control* target = NextTabStop(formWindow, mnemonic);
    if (target != nullptr) FocusControl(formWindow, target);
    return;
  }
  HWND focus = GetFocus();
  HWND next = GetNextDlgTabItem(formWindow.window, focus == formWindow.window ? 0 : focus, previous);
  if (next != 0) SetFocus(next);
}

void PressCancel(FormWindow& formWindow) {
  Control* button = formWindow.form->CancelButton();
  if (button != nullptr && button->CanTakeFocus()) button->RaiseClick();
}

void DispatchHostMessage(MSG& message) {
  HWND root = message.hwnd != 0 ? GetAncestor(message.hwnd, GA_ROOT) : 0;
  if (root != 0 && FormOfWindow(root) != nullptr && IsDialogMessageA(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void HostSetFocus(Control& control) {
  ControlWindow* record = FindControlWindow(&control);
  FormWindow* formWindow = FormOfControl(&control);
  if (record == nullptr || record->window == 0 || formWindow == nullptr) return;
  // A hidden or blocked form takes its focus from the model when it is activated.
  if (!IsWindowVisible(formWindow->window) || !IsWindowEnabled(formWindow->window)) return;
  if (GetFocus() != record->window) SetFocus(record->window);
}
