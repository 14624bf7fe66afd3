// message_box_win32.cpp: message boxes over the program's active window, titled with the program's name.
#include "platform/message_box.h"
#include "platform/win32/message_routing_win32.h"

namespace {

// The window the box belongs to: the active one, else a form that can take input.
HWND BoxOwner() {
  HWND active = GetActiveWindow();
  if (active != 0) return active;
  return RoutedBoxOwner();
}

// What closing the box without a choice gives.
int CancellingAnswer(int style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return kAnswerCancel;
    case MB_YESNO:
      return kAnswerNo;
    case MB_ABORTRETRYIGNORE:
      return kAnswerAbort;
    default:
      return kAnswerOk;
  }
}

}  // namespace

int ShowPlatformMessageBox(const std::string& text, int style) {
  HWND owner = BoxOwner();
  UINT flags = static_cast<UINT>(style);
  // Without an owner the box still blocks every window of the program.
  if (owner == 0) flags |= MB_TASKMODAL;
  int answer = MessageBoxA(owner, text.c_str(), kProgramTitle, flags);
  return answer != 0 ? answer : CancellingAnswer(style);
}
