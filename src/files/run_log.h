// run_log.h: the log of a run (/log=FILE): one line per event, each with its local time.
//
// The log only watches: a write that fails is dropped, and nothing in the
// run depends on whether a log is open. Lines end with CR LF.
#pragma once
#include <string>

// Makes or empties the file and keeps it open for the run; false when it
// cannot be opened (a wrong command line).
bool OpenRunLog(const std::string& path);
bool RunLogOpen();
// "2026-12-20 19:20:01.123  text"; nothing when no log is open.
void LogEvent(const std::string& text);
void CloseRunLog();
