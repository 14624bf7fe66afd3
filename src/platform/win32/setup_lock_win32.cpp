// setup_lock_win32.cpp: Windows implementation of setup_lock.h: a named mutex, held by the process until it ends.
#include "platform/setup_lock.h"

#include <windows.h>

namespace {

// A mutex made by another user's elevated setup refuses us even a handle to
// wait on; it is tried again at this gap, as a busy lock.
const DWORD kRefusedGapMs = 250;

}  // namespace

SetupLockResult TakeSetupLock(const std::string& name, int milliseconds) {
  DWORD waited = 0;
  const DWORD most = milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds);
  for (;;) {
    // Never closed: the handle, and with it the lock, lasts as long as the process.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (mutex != nullptr) {
      DWORD result = WaitForSingleObject(mutex, most - waited);
      // Abandoned: its holder ended without letting go, so nothing works there any more.
      if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) return kSetupLockTaken;
      CloseHandle(mutex);
      return result == WAIT_TIMEOUT ? kSetupLockBusy : kSetupLockFailed;
    }
    if (GetLastError() != ERROR_ACCESS_DENIED) return kSetupLockFailed;
    if (waited >= most) return kSetupLockBusy;
    DWORD gap = most - waited < kRefusedGapMs ? most - waited : kRefusedGapMs;
    Sleep(gap);
    waited += gap;
  }
}
