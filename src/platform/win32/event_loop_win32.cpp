// event_loop_win32.cpp: waiting on the thread's message queue: pumping what is there, blocking until more comes.
#include "platform/event_loop.h"
#include "platform/win32/message_routing_win32.h"

namespace {

// A bound on one pump, so that messages that keep making messages cannot hold it for ever.
const int kMostMessagesPerPump = 10000;

}  // namespace

void PumpPendingEvents() {
  MSG message;
  for (int handled = 0; handled < kMostMessagesPerPump; ++handled) {
    if (!PeekMessageA(&message, 0, 0, 0, PM_REMOVE)) return;
    if (message.message == WM_QUIT) {
      RouteQuit();
      return;
    }
    DispatchRoutedMessage(message);
  }
}

void WaitForEvents() {
  // MWMO_INPUTAVAILABLE also counts messages already seen but still queued,
  // so nothing left from an earlier pump makes this wait sleep past it.
  MsgWaitForMultipleObjectsEx(0, 0, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  PumpPendingEvents();
}

void PauseHandlingEvents(int milliseconds) {
  DWORD start = GetTickCount();
  for (;;) {
    DWORD passed = GetTickCount() - start;
    if (milliseconds <= 0 || passed >= static_cast<DWORD>(milliseconds)) return;
    MsgWaitForMultipleObjectsEx(0, 0, static_cast<DWORD>(milliseconds) - passed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpPendingEvents();
  }
}
