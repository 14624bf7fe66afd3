// not_installed_lines.cpp: the final page's list of what a run did not install, each with its reason in plain words.
#include "wizard/not_installed_lines.h"

#include "wizard/install_run.h"

std::string FailureWords(InstallFailure failure, int32_t status) {
  switch (failure) {
    case kFailureNotFound: return "not found on the server (404)";
    case kFailureHttpStatus: return "refused by the server (" + std::to_string(status) + ")";
    case kFailureUnreachable: return "could not connect or timed out";
    case kFailureDamaged: return "a damaged archive";
    case kFailurePinMismatch: return "not the file the publisher released (SHA-256)";
    case kFailureInUse: return "in use";
    case kFailureCanceled: return "canceled";
    case kFailureNoRoom: return "not enough room on the disk";
    case kFailureNone:
    case kFailureOther: break;
  }
  return "not installed, the log tells why";
}

std::vector<std::string> NotInstalledLines(const InstallRun& run, size_t most) {
  if (most < 1) most = 1;
  std::vector<std::string> lines;
  size_t failed = 0;
  auto add = [&](const InstallOutcome& outcome) {
    if (outcome.kind != kOutcomeFailed) return;
    if (++failed <= most) lines.push_back(outcome.name + ": " + FailureWords(outcome.failure, outcome.status));
  };
  for (const InstallOutcome& program : run.ProgramOutcomes()) add(program);
  for (const InstallOutcome& file : run.FileOutcomes())
    if (file.runtimeFile) add(file);
  if (failed > most) lines.push_back("and " + std::to_string(failed - most) + " more");
  return lines;
}
