// setup_lock.h: one setup at a time: a named lock that a setup holds from its start until its process ends.
//
// Two setups working in one install folder at once would each find the
// other's half-written files; the lock keeps the second one out until the
// first has ended. On Windows it is a named mutex, so a setup that was killed
// leaves it abandoned, and the next one takes it over.
#pragma once
#include <string>

enum SetupLockResult {
  kSetupLockTaken,  // this process holds it now, until it ends
  kSetupLockBusy,   // another process held it for the whole wait
  kSetupLockFailed, // the lock could not be made at all (a name the system refuses)
};

// Takes the lock of that name (up to 200 characters: a namespace such as
// "Global\", then no other backslash), waiting at most milliseconds (0: only
// tries) for another holder to let it go. A process that holds it already
// takes it again at once. There is no release: the lock goes with the process.
SetupLockResult TakeSetupLock(const std::string& name, int milliseconds);
