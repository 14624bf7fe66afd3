// kept_run_logs.cpp: the run's own log in the temporary folder, named for its start, and the old ones beyond ten removed.
#include "files/kept_run_logs.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/run_log.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "text/text_helpers.h"

namespace {

// A temporary folder may hold many files; only so many names are looked at.
const size_t kMostNamesListed = 100000;
// Two runs in one second are rare; a name found after this many is none.
const int kMostNumbers = 1000;

std::string NamePrefix(const std::string& prefix) {
  std::string name;
  for (unsigned char c : prefix) {
    const bool refused = c < 32 || c == '<' || c == '>' || c == ':' || c == '"' || c == '/' || c == '\\' ||
                         c == '|' || c == '?' || c == '*';
    name += refused ? '_' : static_cast<char>(c);
  }
  size_t first = name.find_first_not_of(" .");
  if (first == std::string::npos) return "Setup";
  return name.substr(first, name.find_last_not_of(" .") - first + 1);
}

// A name of the pattern: its start time's text and number (1 without one).
struct KeptLog {
  std::string name;
  std::string stamp;
  long number = 1;
};

bool ReadKeptLogName(const std::string& name, const std::string& lowerPrefix, KeptLog* log) {
  const std::string lower = LowerCase(name);
  const size_t stampAt = lowerPrefix.size() + 1;
  if (lower.compare(0, stampAt, lowerPrefix + " ") != 0 || lower.size() < stampAt + 19 + 4) return false;
  // "2027-01-04 15-20-01": digits everywhere but at the separators.
  const std::string stamp = lower.substr(stampAt, 19);
  for (size_t i = 0; i < stamp.size(); ++i) {
    const char wanted = i == 4 || i == 7 || i == 13 || i == 16 ? '-' : i == 10 ? ' ' : '0';
    if (wanted == '0' ? stamp[i] < '0' || stamp[i] > '9' : stamp[i] != wanted) return false;
  }
  std::string rest = lower.substr(stampAt + 19);
  if (!EndsWith(rest, ".log")) return false;
  rest.resize(rest.size() - 4);
  log->name = name;
  log->stamp = stamp;
  log->number = 1;
  if (rest.empty()) return true;
  if (rest.size() < 4 || rest.size() > 12 || rest.compare(0, 2, " (") != 0 || rest.back() != ')') return false;
  const std::string digits = rest.substr(2, rest.size() - 3);
  if (!AllDigits(digits)) return false;
  log->number = std::stol(digits);
  return true;
}

void RemoveOldKeptLogs(const std::string& folder, const std::string& prefix, const std::string& current) {
  const std::string lowerPrefix = LowerCase(prefix);
  std::vector<KeptLog> logs;
  for (const std::string& name : PlatformListFiles(folder, kMostNamesListed)) {
    KeptLog log;
    if (LowerCase(name) != LowerCase(current) && ReadKeptLogName(name, lowerPrefix, &log)) logs.push_back(log);
  }
  std::sort(logs.begin(), logs.end(), [](const KeptLog& a, const KeptLog& b) {
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number;
  });
  // The new log is one of those kept.
  for (size_t i = kKeptRunLogs - 1; i < logs.size(); ++i) DeleteOneFile(folder + logs[i].name);
}

}  // namespace

std::string KeptRunLogName(const std::string& prefix, const SystemTime& start, int n) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u-%02u-%02u", start.year, start.month, start.day, start.hour,
                start.minute, start.second);
  return NamePrefix(prefix) + " " + stamp + (n > 1 ? " (" + std::to_string(n) + ")" : std::string()) + ".log";
}

bool OpenKeptRunLog(const std::string& folder, const std::string& prefix, const SystemTime& start) {
  if (folder.empty()) return false;
  const std::string place = WithTrailingBackslash(folder);
  // A name no file has yet: a second run started in the same second (it will
  // find the first one's lock and end) must not empty the first one's log.
  for (int n = 1; n <= kMostNumbers; ++n) {
    const std::string name = KeptRunLogName(prefix, start, n);
    if (ReadPathAttributes(place + name) != kInvalidAttributes) continue;
    if (!OpenRunLog(place + name)) return false;
    RemoveOldKeptLogs(place, NamePrefix(prefix), name);
    return true;
  }
  return false;
}
