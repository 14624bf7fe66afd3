// install_run_room.cpp: the install run's room on the disk, checked before its first download, with Retry while the user makes room.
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
#include "wizard/run_room.h"

namespace {

const char kNoRoomWhy[] = "not enough room on the disk";

}  // namespace

bool InstallRun::HasRoom(const DownloadPlan& plan) {
  std::vector<RoomFile> files;
  for (int32_t m = 0; m < plan.Length(); ++m) {
    const InstallSpec spec = ReadInstallSpec(plan.InstallSpec[m]);
    files.push_back({WithLeadingSlash(plan.LocalName[m]), spec.folder, spec.fieldCount >= 3,
                     spec.fieldCount >= 6 && spec.usable ? spec.fileSize : -1});
  }
  std::vector<RunFetch> programs;
  for (int32_t number : choices_.programs) {
    programs.push_back(ProgramFetch(number));
    const std::string folder =
        ExpandPathMacros(GetIniValue(cataloguePath_, programs.back().section, "InstallTo", ExpandPathMacros("$(AppPath)")));
    files.push_back({WithLeadingSlash(programs.back().localName), folder, false, -1});
  }
  for (;;) {
    // Read afresh at each Retry: the user may have emptied the cache meanwhile.
    const std::vector<VolumeRoom> volumes = HoldAgainstVolumes(
        AddUpRoom(files, IsChecked(transfer_.OfflineInstall), IsChecked(transfer_.DownloadOnly), ProgramFolder()));
    LogEvent(RoomLogLine(volumes));
    bool enough = true;
    for (const VolumeRoom& volume : volumes) enough = enough && !volume.Short();
    if (enough) return true;
    if (ShowMessageBox(NoRoomText(volumes), kBoxRetryCancel | kBoxIconExclamation) != kAnswerRetry) break;
  }
  lackedRoom_ = true;
  SetupSettings.InstallSucceeded = false;
  for (const std::string& url : plan.Url) NoteFile(url, kOutcomeFailed, kNoRoomWhy);
  for (const RunFetch& program : programs) {
    NoteFile(program.url, kOutcomeFailed, kNoRoomWhy);
    NoteProgram(program.section, kOutcomeFailed, kNoRoomWhy);
  }
  return false;
}
