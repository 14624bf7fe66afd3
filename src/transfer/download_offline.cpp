// download_offline.cpp: DownloadFile's offline step: a copy from the cache or from beside the program.
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/message_box.h"
#include "transfer/cache_path.h"
#include "transfer/download_file.h"
#include "transfer/download_steps.h"

const char* const kSwitchToOnline = "File does not exist.  Do you want to switch to online installation mode?";

DownloadStep OfflineStep(DownloadRun& run) {
  TransferState& t = run.t;
  // Each path is mapped once: a second mapping would move a path built on a
  // network install folder under the cache again.
  const std::string cacheCopy = UrlToCachePath(t.TargetFile);
  if (FileExists(cacheCopy)) {
    run.result = cacheCopy;
  } else if (FileExists(ProgramFolderCopy(run))) {
    run.result = ProgramFolderCopy(run);
  } else {
    int answer = ShowMessageBox(kSwitchToOnline, kBoxYesNo | kBoxIconExclamation);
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
