// kept_run_logs.h: the log a run keeps without /log=: in the temporary folder, named after the branding and the start, the newest ten kept.
#pragma once
#include <cstddef>
#include <string>

#include "platform/file_times.h"

// How many such logs a folder keeps, the new one among them.
const size_t kKeptRunLogs = 10;

// "<prefix> 2027-01-04 15-20-01.log" for that local start time, or with " (2)"
// (n = 2, 3, ...) before ".log" when n is more than 1. Characters Windows
// refuses in a name become "_"; blanks and dots at the prefix's ends go
// (Windows would drop a name's trailing ones), and an empty prefix is "Setup".
std::string KeptRunLogName(const std::string& prefix, const SystemTime& start, int n);

// Opens the run's log (OpenRunLog) in folder under the first of those names
// that no file has, then deletes the oldest logs of the prefix's pattern there
// beyond the newest kKeptRunLogs, the new one counted and never deleted.
// Nothing else in the folder is touched. False when no log could be opened.
bool OpenKeptRunLog(const std::string& folder, const std::string& prefix, const SystemTime& start);
