// run_log.h: the log of a run (/log=FILE): one line per event, each with its local time.
//
// The log only watches: a write that fails is dropped, and nothing in the
// run depends on whether a log is open. Lines end with CR LF.
#pragma once
#include <string>
#include <vector>

// Makes or empties the file and keeps it open for the run; false when it
// cannot be opened (a wrong command line).
bool OpenRunLog(const std::string& path);
bool RunLogOpen();
// The open log's path as it was opened; "" when none is open.
const std::string& RunLogPath();
// "2026-12-20 19:20:01.123  text"; nothing when no log is open.
void LogEvent(const std::string& text);
void CloseRunLog();

// Work done ahead of its turn (the next download, fetched while an archive is
// unpacked) logs into held lines, each with its own time, so that the log
// keeps the run's order: the lines are written when their turn comes, or
// dropped with work that is done again then.
void HoldRunLog();
std::vector<std::string> TakeHeldRunLog();  // holding ends
void WriteRunLogLines(const std::vector<std::string>& lines);
