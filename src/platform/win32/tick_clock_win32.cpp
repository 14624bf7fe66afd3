// tick_clock_win32.cpp: Windows implementation of tick_clock.h over GetTickCount.
#include "platform/tick_clock.h"

#include <windows.h>

namespace {

// GetTickCount64 is not there before Vista; the 32-bit count wraps after 49.7
// days, so each wrap seen adds 2^32. Only the UI thread reads the clock.
DWORD lastTicks = 0;
int64_t wraps = 0;

}  // namespace

int64_t TickClockMs() {
  DWORD ticks = GetTickCount();
  if (ticks < lastTicks) ++wraps;
  lastTicks = ticks;
  return (wraps << 32) + static_cast<int64_t>(ticks);
}
