// setup_lock_posix.cpp: POSIX implementation of setup_lock.h: an in-memory table, waited on with the virtual clock.
#include "platform/setup_lock.h"

#include <set>

#include "platform/posix/posix_event_loop.h"
#include "platform/posix/posix_setup_lock.h"

namespace {

// The world has no other processes: a test stands in for them.
std::set<std::string> ownLocks;
std::set<std::string> locksElsewhere;

// A step of the virtual clock: timers a test set (the other setup ending) run as it passes.
const int kWaitStepMs = 100;

}  // namespace

SetupLockResult TakeSetupLock(const std::string& name, int milliseconds) {
  // Windows takes one backslash, the namespace's.
  const size_t slash = name.find('\\');
  if (name.empty() || name.size() > 200 || (slash != std::string::npos && name.find('\\', slash + 1) != std::string::npos))
    return kSetupLockFailed;
  for (int waited = 0; locksElsewhere.count(name) != 0; waited += kWaitStepMs) {
    if (waited >= milliseconds) return kSetupLockBusy;
    int step = milliseconds - waited < kWaitStepMs ? milliseconds - waited : kWaitStepMs;
    AdvanceVirtualClock(step);
  }
  ownLocks.insert(name);
  return kSetupLockTaken;
}

void HoldSetupLockElsewhere(const std::string& name, bool held) {
  if (held) {
    locksElsewhere.insert(name);
  } else {
    locksElsewhere.erase(name);
  }
}

void ResetSetupLocks() {
  ownLocks.clear();
  locksElsewhere.clear();
}
