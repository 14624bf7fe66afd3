// posix_setup_lock.h: the native setup locks, and another process's hold on one, for tests to arrange.
#pragma once
#include <string>

// Another setup holds the lock of that name (held) or lets it go.
void HoldSetupLockElsewhere(const std::string& name, bool held);
// The names this process holds, and those held elsewhere, forgotten.
void ResetSetupLocks();
