// not_installed_lines.cpp: the final page's list of what a run did not install, each with its reason in plain words.
#include "wizard/not_installed_lines.h"

#include "wizard/install_run.h"
#include "platform/ui_text.h"

std::string FailureWords(InstallFailure failure, int32_t status) {
  switch (failure) {
    case kFailureNotFound: return UiText(IDS_FAILURE_NOT_FOUND);
    case kFailureHttpStatus: return UiText(IDS_FAILURE_HTTP_STATUS, {std::to_string(status)});
    case kFailureUnreachable: return UiText(IDS_FAILURE_UNREACHABLE);
    case kFailureDamaged: return UiText(IDS_FAILURE_DAMAGED);
    case kFailurePinMismatch: return UiText(IDS_FAILURE_PIN_MISMATCH);
    case kFailureInUse: return UiText(IDS_FAILURE_IN_USE);
    case kFailureCanceled: return UiText(IDS_FAILURE_CANCELED);
    case kFailureNoRoom: return UiText(IDS_FAILURE_NO_ROOM);
    case kFailureNone:
    case kFailureOther: break;
  }
  return UiText(IDS_FAILURE_OTHER);
}

std::vector<std::string> NotInstalledLines(const InstallRun& run, size_t most) {
  if (most < 1) most = 1;
  std::vector<std::string> lines;
  size_t failed = 0;
  auto add = [&](const InstallOutcome& outcome) {
    if (outcome.kind != kOutcomeFailed) return;
    if (++failed <= most) lines.push_back(UiText(IDS_NOT_INSTALLED_LINE, {outcome.name, FailureWords(outcome.failure, outcome.status)}));
  };
  for (const InstallOutcome& program : run.ProgramOutcomes()) add(program);
  for (const InstallOutcome& file : run.FileOutcomes())
    if (file.runtimeFile) add(file);
  if (failed > most) lines.push_back(UiText(IDS_NOT_INSTALLED_MORE, {std::to_string(failed - most)}));
  return lines;
}
