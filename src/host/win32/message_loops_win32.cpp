// message_loops_win32.cpp: the program's message loop and the nested loop of a modal form.
#include "ui/form_host.h"
#include "host/win32/host_windows_win32.h"

namespace {

bool quitPending = false;

}  // namespace

bool HostQuitPending() { return quitPending; }

void HostQuitProgram() {
  // A flag rather than WM_QUIT: a quit left in the queue would end whatever
  // loop looks next, such as a message box's. The posted message wakes the loop.
  quitPending = true;
  PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void HostRunProgram() {
  while (!quitPending) {
    MSG message;
    BOOL got = GetMessageA(&message, 0, 0, 0);
    if (got == 0 || got == -1) break;
    DispatchHostMessage(message);
  }
  quitPending = false;
}

void ReleaseOwners(FormWindow& formWindow) {
  for (HWND owner : formWindow.disabledOwners) {
    if (IsWindow(owner)) EnableWindow(owner, TRUE);
  }
  formWindow.disabledOwners.clear();
  formWindow.modal = false;
}

void HostRunModal(Form& form) {
  FormWindow* formWindow = FindFormWindow(&form);
  if (formWindow == nullptr || formWindow->modal) return;
  const HWND window = formWindow->window;
  HWND activeBefore = GetActiveWindow();
  if (activeBefore == window || FormOfWindow(activeBefore) == nullptr) activeBefore = 0;
  // While it is shown no other form of the program takes input.
  formWindow->modal = true;
  for (FormWindow* other : AllFormWindows()) {
    if (other == formWindow || !IsWindowEnabled(other->window)) continue;
    EnableWindow(other->window, FALSE);
    formWindow->disabledOwners.push_back(other->window);
  }
  while (!quitPending) {
    // The record goes away when the form is unloaded (or destroyed) meanwhile.
    FormWindow* current = FindFormWindow(&form);
    if (current == nullptr || current->window != window || !form.IsVisible()) break;
    MSG message;
    BOOL got = GetMessageA(&message, 0, 0, 0);
    if (got == 0 || got == -1) {
      quitPending = true;
      break;
    }
    DispatchHostMessage(message);
  }
  FormWindow* current = FindFormWindow(&form);
  if (current != nullptr && current->window == window) ReleaseOwners(*current);
  if (activeBefore != 0 && IsWindow(activeBefore) && IsWindowVisible(activeBefore)) {
    SetActiveWindow(activeBefore);
  }
}
