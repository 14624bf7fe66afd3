// removal_after_exit.cpp: the temporary copy's switch, its rule, and its work after the setup's copy has exited.
#include "app/removal_after_exit.h"

#include "app/unattended_run.h"
#include "files/file_helpers.h"
#include "installer/uninstall_program.h"
#include "platform/after_exit.h"
#include "platform/event_loop.h"
#include "platform/file_system.h"
#include "text/text_helpers.h"

namespace {

// Long enough for a process to write its log and close its windows; a process
// that is still there after it is not ending.
const int kProcessWaitMs = 60000;
// A file that has just been let go may stay held a moment (an antivirus scan).
const int kDeleteTries = 50;
const int kDeleteGapMs = 100;

}  // namespace

std::string RemovalAfterExitArgument(uint32_t processId, const std::string& file) {
  // The file ends in ".exe", so no backslash stands before the closing quote.
  return "\"/removeafterexit=" + std::to_string(processId) + "|" + file + "\"";
}

bool MayRemoveAfterExit(const std::string& file) {
  if (!StartsWithDriveRoot(file) || HasDotPart(file) || file.find('"') != std::string::npos) return false;
  if (file.find('/') != std::string::npos || file.find("\\\\") != std::string::npos) return false;
  if (!EndsWith(LowerCase(file), ".exe") || FileNamePart(file).size() <= 4) return false;
  std::string windows = WindowsFolder();
  if (!windows.empty() && StartsWith(LowerCase(file), LowerCase(windows))) return false;
  return RecordedPrograms(DirectoryPart(file)).empty();
}

bool RequestRemovalAfterExit(const std::string& file) {
  if (!MayRemoveAfterExit(file)) return false;
  return StartTemporaryCopy(RemovalAfterExitArgument(OwnProcessId(), file));
}

int RunRemovalAfterExit(uint32_t processId, const std::string& file) {
  if (!MayRemoveAfterExit(file)) return kExitWrongCommandLine;
  WaitForProcessEnd(processId, kProcessWaitMs);
  for (int i = 0; i < kDeleteTries && FileExists(file); ++i) {
    if (DeleteOneFile(file)) break;
    PauseHandlingEvents(kDeleteGapMs);
  }
  // Fails while anything else is left there, which then stays.
  RemoveOneFolder(DirectoryPart(file));
  DeleteOwnFileAtRestart();
  return FileExists(file) ? kExitIncomplete : kExitInstalled;
}
