// run_log.cpp: the run's log file, written line by line as events happen.
#include "files/run_log.h"

#include <cstdint>
#include <cstdio>

#include "files/date_time.h"
#include "platform/file_system.h"

namespace {

FileHandle logFile = kNoFile;
int64_t logEnd = 0;
std::string logPath;
bool holding = false;
std::vector<std::string> held;

void WriteLine(const std::string& line) {
  if (WriteFileAt(logFile, logEnd, line.data(), static_cast<int32_t>(line.size()))) {
    logEnd += static_cast<int64_t>(line.size());
  }
}

std::string TimeText() {
  const SystemTime local = LocalNow();
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", local.year, local.month, local.day,
                local.hour, local.minute, local.second, local.milliseconds);
  return text;
}

}  // namespace

bool OpenRunLog(const std::string& path) {
  CloseRunLog();
  logFile = OpenFileHandle(path, kCreateTruncated, kShareReadWrite);
  logEnd = 0;
  logPath = logFile != kNoFile ? path : std::string();
  return logFile != kNoFile;
}

const std::string& RunLogPath() { return logPath; }

bool RunLogOpen() { return logFile != kNoFile; }

void LogEvent(const std::string& text) {
  if (logFile == kNoFile) return;
  std::string line = TimeText() + "  ";
  // A text of several lines stays one event: its breaks become " / ".
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r') {
      line += " / ";
    } else {
      line += text[i];
    }
  }
  line += "\r\n";
  if (holding) {
    held.push_back(line);
  } else {
    WriteLine(line);
  }
}

void HoldRunLog() { holding = true; }

std::vector<std::string> TakeHeldRunLog() {
  holding = false;
  std::vector<std::string> lines;
  lines.swap(held);
  return lines;
}

void WriteRunLogLines(const std::vector<std::string>& lines) {
  if (logFile == kNoFile) return;
  for (const std::string& line : lines) WriteLine(line);
}

void CloseRunLog() {
  if (logFile != kNoFile) CloseFileHandle(logFile);
  logFile = kNoFile;
  logEnd = 0;
  logPath.clear();
}
