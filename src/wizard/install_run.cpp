// install_run.cpp: the install run's course, its steps counted, its outcomes kept and its end.
#include "wizard/install_run.h"

#include "catalogue/ini_value.h"
#include "files/file_helpers.h"
#include "files/run_log.h"
#include "installer/program_transaction.h"
#include "platform/message_box.h"
#include "platform/setup_toolkit.h"
#include "settings/setup_settings.h"
#include "transfer/download_steps.h"
#include "transfer/url_text.h"
#include "wizard/download_plan.h"

namespace {

// The last part of a URL's path, without its query: "two.zip".
std::string UrlFileName(const std::string& url) {
  std::string path = UrlPathPart(url);
  path = path.substr(0, path.find('?'));
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

InstallRun::InstallRun(InstallView& view, TransferState& transfer, const InstallChoices& choices,
                       const std::string& cataloguePath)
    : view_(view), transfer_(transfer), choices_(choices), cataloguePath_(cataloguePath) {}

void InstallRun::Run() {
  // Looked at before the preparation makes the group for its own shortcut.
  const std::string startMenu = StartMenuProgramsFolder();
  record_.StartRun(startMenu.empty() || FolderExists(startMenu + SetupSettings.StartMenuGroup));
  Prepare();
  // A run that ended in the middle of a program's commit left its journal:
  // that program is made one whole release again before anything else.
  // One too large to read is left as a damaged one, and the run cannot end whole.
  for (const std::string& why : RecoverInstallJournals(installFolder_)) {
    ShowMessageBox(why + ".", kBoxOk | kBoxIconExclamation);
    SetupSettings.InstallSucceeded = false;
  }
  // Canceled while the catalogue was fetched: nothing is left to draw up.
  if (Canceled()) return;
  // The catalogue had to be fetched again and the publisher keys refused it: nothing of it is used.
  if (cataloguePath_.empty()) {
    SetupSettings.InstallSucceeded = false;
    End();
    return;
  }
  DownloadPlan plan = DrawUpDownloadPlan(cataloguePath_, choices_.programs, choices_.noVersionCheck);
  for (const std::string& url : plan.CurrentUrl) NoteFile(url, true, Outcome(kOutcomeCurrent, "the installed file is current"));
  totalSteps_ = static_cast<int32_t>(choices_.programs.size()) + plan.Length();
  doneSteps_ = 0;
  DrawUpRoomFiles(plan);
  const bool ran = HasRoom(0) && InstallRuntimeFiles(plan) && InstallPrograms();
  // A file fetched ahead whose turn never came (the run was canceled, or lacked room) is still told of.
  WriteRunLogLines(prefetched_.log);
  prefetched_ = Prefetched();
  if (!ran && !lackedRoom_) NoteCanceled(plan);
  LogFailures();
  if (ran || lackedRoom_) End();
}

bool InstallRun::Canceled() const { return IsCanceled(transfer_); }

void InstallRun::CountStep() {
  ++doneSteps_;
  if (totalSteps_ > 0) view_.ShowTotalProgress(static_cast<int32_t>(static_cast<double>(doneSteps_) / totalSteps_ * 100));
}

void InstallRun::End() { view_.ShowInstallEnded(SetupSettings.InstallSucceeded); }

void InstallRun::NoteFile(const std::string& url, bool runtimeFile, InstallOutcome outcome) {
  outcome.what = url;
  outcome.name = UrlFileName(url);
  outcome.runtimeFile = runtimeFile;
  files_.push_back(outcome);
}

void InstallRun::NoteProgram(const std::string& section, InstallOutcome outcome) {
  outcome.what = section;
  outcome.name = GetIniValue(cataloguePath_, section, "Name", section);
  programs_.push_back(outcome);
}

// What a cancel kept the run from reaching: the file and the program it was
// at, and all after them.
void InstallRun::NoteCanceled(const DownloadPlan& plan) {
  auto noted = [](const std::vector<InstallOutcome>& outcomes, const std::string& what) {
    for (const InstallOutcome& outcome : outcomes)
      if (outcome.what == what) return true;
    return false;
  };
  const InstallOutcome canceled = FailedOutcome("setup was canceled before it was installed", kFailureCanceled);
  for (const std::string& url : plan.Url)
    if (!noted(files_, url)) NoteFile(url, true, canceled);
  for (int32_t number : choices_.programs) {
    const std::string section = ProgramFetch(number).section;
    if (!noted(programs_, section)) NoteProgram(section, canceled);
  }
}

// Once each, at the run's end: what a retried or prefetched file went through
// is in the lines before.
void InstallRun::LogFailures() const {
  for (const std::vector<InstallOutcome>* outcomes : {&programs_, &files_})
    for (const InstallOutcome& outcome : *outcomes)
      if (outcome.kind == kOutcomeFailed) LogEvent("Failed: " + outcome.what + ": " + outcome.why);
}
