// install_run_room.cpp: the install run's room on the disk, checked before its first download and again as each archive is at hand, with Retry while the user makes room.
#include "wizard/install_run.h"

#include "catalogue/ini_value.h"
#include "files/run_log.h"
#include "installer/install_spec.h"
#include "installer/path_macros.h"
#include "platform/message_box.h"
#include "settings/setup_settings.h"
#include "text/text_helpers.h"
#include "transfer/download_file.h"
#include "transfer/download_steps.h"
#include "wizard/download_plan.h"

namespace {

const char kNoRoomWhy[] = "not enough room on the disk";

}  // namespace

void InstallRun::DrawUpRoomFiles(const DownloadPlan& plan) {
  roomFiles_.clear();
  roomFetches_.clear();
  for (int32_t m = 0; m < plan.Length(); ++m) {
    const InstallSpec spec = ReadInstallSpec(plan.InstallSpec[m]);
    roomFiles_.push_back({WithLeadingSlash(plan.LocalName[m]), spec.folder, spec.fieldCount >= 3,
                          spec.fieldCount >= 6 && spec.usable ? spec.fileSize : -1});
    roomFetches_.push_back({plan.Url[m], plan.LocalName[m], plan.Pin[m], ""});
  }
  for (int32_t number : choices_.programs) {
    roomFetches_.push_back(ProgramFetch(number));
    const RunFetch& program = roomFetches_.back();
    const std::string folder =
        ExpandPathMacros(GetIniValue(cataloguePath_, program.section, "InstallTo", ExpandPathMacros("$(AppPath)")));
    roomFiles_.push_back({WithLeadingSlash(program.localName), folder, false, -1});
  }
}

bool InstallRun::HasRoom(size_t from) {
  const std::vector<RoomFile> files(roomFiles_.begin() + static_cast<std::ptrdiff_t>(from), roomFiles_.end());
  for (;;) {
    // Read afresh at each Retry: the user may have emptied the cache meanwhile.
    const std::vector<VolumeRoom> volumes = HoldAgainstVolumes(
        AddUpRoom(files, IsChecked(transfer_.OfflineInstall), IsChecked(transfer_.DownloadOnly), ProgramFolder()));
    bool enough = true;
    for (const VolumeRoom& volume : volumes) enough = enough && !volume.Short();
    // Later checks, each archive's, are told of only when they stop the run.
    if (from == 0 || !enough) LogEvent(RoomLogLine(volumes));
    if (enough) return true;
    if (ShowMessageBox(NoRoomText(volumes), kBoxRetryCancel | kBoxIconExclamation) != kAnswerRetry) break;
  }
  lackedRoom_ = true;
  SetupSettings.InstallSucceeded = false;
  for (size_t i = from; i < roomFetches_.size(); ++i) {
    const RunFetch& fetch = roomFetches_[i];
    // The archive at hand was noted as it came; the rest were never reached.
    bool noted = false;
    if (i == from) {
      for (InstallOutcome& file : files_) {
        if (file.what != fetch.url) continue;
        file.kind = kOutcomeFailed;
        file.why = kNoRoomWhy;
        file.failure = kFailureNoRoom;
        noted = true;
      }
    }
    if (!noted) NoteFile(fetch.url, fetch.section.empty(), FailedOutcome(kNoRoomWhy, kFailureNoRoom));
    if (!fetch.section.empty()) NoteProgram(fetch.section, FailedOutcome(kNoRoomWhy, kFailureNoRoom));
  }
  return false;
}
