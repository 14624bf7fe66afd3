// after_exit_posix.cpp: POSIX implementation of after_exit.h: the world has no other processes, so requests are recorded.
#include "platform/after_exit.h"

#include <unistd.h>

#include <vector>

#include "platform/posix/posix_after_exit.h"

namespace {

std::vector<std::string>& Copies() {
  static std::vector<std::string> copies;
  return copies;
}

int deletionsAtRestart = 0;

}  // namespace

bool StartTemporaryCopy(const std::string& arguments) {
  Copies().push_back(arguments);
  return true;
}

uint32_t OwnProcessId() { return static_cast<uint32_t>(getpid()); }

// No process of the world outlives a call: the one waited for has ended.
bool WaitForProcessEnd(uint32_t, int) { return true; }

bool DeleteOwnFileAtRestart() {
  ++deletionsAtRestart;
  return true;
}

std::vector<std::string> TemporaryCopiesStarted() { return Copies(); }
int OwnFileDeletionsAtRestart() { return deletionsAtRestart; }

void ForgetAfterExitRequests() {
  Copies().clear();
  deletionsAtRestart = 0;
}
