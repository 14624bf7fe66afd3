// removal_after_exit.h: the setup's copy in an emptied install folder removed once the process has ended.
//
// The running copy cannot delete itself; it starts a temporary copy with the
// internal switch /removeafterexit=PID|FILE, which waits for it, deletes FILE,
// removes its folder when empty and has itself deleted at the next restart.
#pragma once
#include <cstdint>
#include <string>

// The one argument of that switch, quoted for the C runtime's splitting.
std::string RemovalAfterExitArgument(uint32_t processId, const std::string& file);

// The switch's rule: an absolute path of an .exe, with no way up, no quote,
// outside the Windows folder, in a folder that holds no install record.
bool MayRemoveAfterExit(const std::string& file);

// Starts the temporary copy for file (the running program), when the rule
// allows it; false when refused or not started.
bool RequestRemovalAfterExit(const std::string& file);

// The temporary copy's work: waits (bounded) for the process, deletes file
// (retrying briefly while it is still held), removes the folder when empty,
// and asks for its own file's deletion at the next restart. Gives the exit
// code: 0 removed, 1 the file stayed, 3 the rule refused it.
int RunRemovalAfterExit(uint32_t processId, const std::string& file);
