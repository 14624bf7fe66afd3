// download_unreachable.cpp: when the server cannot be reached: the user's choice, and skipping a file.
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/message_box.h"
#include "transfer/cache_path.h"
#include "transfer/download_file.h"
#include "transfer/download_steps.h"
#include "transfer/transfer_question.h"
#include "platform/ui_text.h"

namespace {

bool LocalCopyAtHand(const DownloadRun& run) {
  return !IsChecked(run.t.DownloadOnly) &&
         (FileExists(UrlToCachePath(run.t.TargetFile)) || FileExists(ProgramFolderCopy(run)));
}

}  // namespace

DownloadStep AskRetryIgnoreAbort(DownloadRun& run, const std::string& firstLine) {
  int answer = AskAboutTransfer(run.t, firstLine + "\r\n" + UiText(IDS_IGNORE_OR_ABORT),
                                kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2, kAnswerIgnore);
  if (answer == kAnswerRetry) return kConnectStep;
  // Anything but Retry and Ignore (the box has no other way out) is Abort.
  if (answer != kAnswerIgnore) {
    SetupSettings.InstallSucceeded = false;
    if (run.t.ShowCanceledPage) run.t.ShowCanceledPage();
  }
  return kSkipStep;
}

DownloadStep UnreachableStep(DownloadRun& run) {
  TransferState& t = run.t;
  std::string firstLine = UiText(IDS_COULD_NOT_CONNECT, {UiText(IDS_RETRY_LINE)});
  if (LocalCopyAtHand(run)) {
    if (AskAboutTransfer(t, UiText(IDS_SWITCH_TO_OFFLINE), kBoxYesNo | kBoxIconExclamation, kAnswerNo) == kAnswerYes) {
      // Lasting: every later file of the run is taken from local copies.
      SetChecked(t.OfflineInstall, true);
      CloseConnectionAndFile(t);
      return kOfflineStep;
    }
    SetChecked(t.OfflineInstall, false);
    firstLine = UiText(IDS_RETRY_LINE);
  }
  return AskRetryIgnoreAbort(run, firstLine);
}

DownloadStep SkipStep(DownloadRun& run) {
  TransferState& t = run.t;
  SetupSettings.InstallSucceeded = false;
  CloseConnectionAndFile(t);
  const std::string cacheCopy = UrlToCachePath(t.TargetFile);
  const std::string programCopy = ProgramFolderCopy(run);
  run.result = !FileExists(cacheCopy) && FileExists(programCopy) ? programCopy : cacheCopy;
  t.TargetFile = run.result;
  return kDone;
}
