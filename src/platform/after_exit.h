// after_exit.h: a program that removes its own file: a temporary copy started to finish the work once this process has ended.
//
// A running program's file cannot be deleted on Windows. The setup's copy in
// an install folder that its last removal empties starts a copy of itself in
// the temporary folder, which waits for this process to end, deletes the
// file and folder, and schedules its own deletion at the next restart.
#pragma once
#include <cstdint>
#include <string>

// Copies the running program into the temporary folder and starts the copy
// with these arguments (passed as they stand: the caller quotes them; no
// shell reads them), without waiting for it. False when the copy could not
// be made or started.
bool StartTemporaryCopy(const std::string& arguments);

// The running process's id.
uint32_t OwnProcessId();

// Waits at most milliseconds for the process to end; true when it has ended
// or cannot be found.
bool WaitForProcessEnd(uint32_t processId, int milliseconds);

// Asks the system to delete the running program's own file at the next
// restart; false when it refused.
bool DeleteOwnFileAtRestart();
