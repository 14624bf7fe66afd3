// lend_message_routing_win32.cpp: the host's part of the platform's message pump and boxes: dialog keys, the loop's end, a box's owner.
#include "host/win32/host_windows_win32.h"
#include "platform/win32/message_routing_win32.h"
#include "ui/form_host.h"

namespace {

// A form that can take input, for a box when no window is active.
HWND FormToOwnBox() {
  for (FormWindow* formWindow : AllFormWindows()) {
    if (IsWindowVisible(formWindow->window) && IsWindowEnabled(formWindow->window)) {
      return formWindow->window;
    }
  }
  return 0;
}

}  // namespace

void LendMessageRouting() {
  MessageRouting routing;
  routing.dispatch = DispatchHostMessage;
  routing.quit = HostQuitProgram;
  routing.boxOwner = FormToOwnBox;
  SetMessageRouting(routing);
}
