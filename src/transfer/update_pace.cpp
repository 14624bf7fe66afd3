// update_pace.cpp: spacing updates out on the clock.
#include "transfer/update_pace.h"

bool UpdateDue(UpdatePace& pace, int64_t now, int64_t everyMs, bool forced) {
  if (pace.Once && !forced && now - pace.At < everyMs) return false;
  pace.At = now;
  pace.Once = true;
  return true;
}
