// update_pace.h: at most one update per interval on the clock, whatever the rate of the events that ask.
#pragma once
#include <cstdint>

struct UpdatePace {
  int64_t At = 0;     // when the last update was let through
  bool Once = false;  // one was
};

// True (and the time kept) for the first asking, for one forced, and for one
// at least everyMs after the last update let through.
bool UpdateDue(UpdatePace& pace, int64_t now, int64_t everyMs, bool forced = false);
