// download_offline.cpp: DownloadFile's offline step: a copy from the cache or from beside the program.
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/message_box.h"
#include "transfer/cache_path.h"
#include "transfer/download_file.h"
#include "transfer/download_steps.h"
#include "transfer/pinned_body.h"
#include "transfer/transfer_question.h"
#include "platform/ui_text.h"

namespace {

// Of the two copies, in their usual order, the first that matches the pin.
// Without one the file is not delivered (the install run then installs
// nothing of it); the result is the copy an unpinned file would take.
std::string PinnedOfflineCopy(DownloadRun& run, const std::string& cacheCopy) {
  const std::string programCopy = ProgramFolderCopy(run);
  for (const std::string& copy : {cacheCopy, programCopy}) {
    if (FileExists(copy) && FileMatchesPin(run.t.Pinned.Pin, copy)) return copy;
  }
  SetupSettings.InstallSucceeded = false;
  return FileExists(cacheCopy) ? cacheCopy : programCopy;
}

}  // namespace

DownloadStep OfflineStep(DownloadRun& run) {
  TransferState& t = run.t;
  // Each path is mapped once: a second mapping would move a path built on a
  // network install folder under the cache again.
  const std::string cacheCopy = UrlToCachePath(t.TargetFile);
  if (IsPinned(t) && (FileExists(cacheCopy) || FileExists(ProgramFolderCopy(run)))) {
    run.result = PinnedOfflineCopy(run, cacheCopy);
  } else if (FileExists(cacheCopy)) {
    run.result = cacheCopy;
  } else if (FileExists(ProgramFolderCopy(run))) {
    run.result = ProgramFolderCopy(run);
  } else {
    int answer = AskAboutTransfer(t, UiText(IDS_SWITCH_TO_ONLINE), kBoxYesNo | kBoxIconExclamation, kAnswerNo);
    if (answer == kAnswerYes) {
      // Lasting: every later file of the run is fetched too.
      SetChecked(t.OfflineInstall, false);
      return kConnectStep;
    }
    SetupSettings.InstallSucceeded = false;
    run.result = cacheCopy;
  }
  t.TargetFile = run.result;
  return kDone;
}
