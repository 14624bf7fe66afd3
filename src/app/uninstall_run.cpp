// uninstall_run.cpp: a removal run: the install folder found, the program asked about, removed with its bar, and what stayed told.
#include "app/uninstall_run.h"

#include <cstdint>
#include <vector>

#include "app/removal_after_exit.h"
#include "app/unattended_run.h"
#include "files/file_helpers.h"
#include "files/run_log.h"
#include "forms/uninstall_form.h"
#include "installer/install_record.h"
#include "installer/program_transaction.h"
#include "installer/uninstall_program.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/own_module.h"
#include "registry/registry_ops.h"
#include "settings/setup_settings.h"
#include "text/text_helpers.h"
#include "platform/ui_text.h"

namespace {

// Gives a form for comparing only: "C:\Apps" and "c:\apps\" both become "c:\apps\", so spelling
// differences do not make one folder look like two.
std::string SameFolderText(const std::string& folder) {
  return LowerCase(WithTrailingBackslash(LongPathName(folder)));
}

// Falls back to the section name when the record cannot be read or its name is blank, so the boxes
// and the log have something to show.
std::string ProgramName(const std::string& folder, const std::string& section) {
  InstallRecord record;
  if (ReadInstallRecord(InstallRecordPath(folder, section), &record) && !TrimSpaces(record.name).empty()) {
    return record.name;
  }
  return section;
}

// Made only when shown, so a quiet run has no window at all.
UninstallForm* window = nullptr;

}  // namespace

UninstallForm* UninstallWindow() { return window; }

std::string UninstallFinalText(const std::string& name, const UninstallOutcome& outcome) {
  // A box has no scroll bar: a long list is cut, and the log has it whole.
  const size_t kMostListed = 12;
  auto list = [&](const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < kMostListed; ++i) text += "\r\n    " + lines[i];
    if (lines.size() > kMostListed) {
      text += UiText(IDS_REMOVED_MORE, {std::to_string(lines.size() - kMostListed)});
      if (!RunLogPath().empty()) text += UiText(IDS_REMOVED_MORE_LOG, {RunLogPath()});
    }
    return text;
  };
  std::string text = UiText(IDS_REMOVED, {name});
  if (!outcome.kept.empty()) text += UiText(IDS_REMOVED_KEPT, {list(outcome.kept)});
  if (!outcome.scheduled.empty()) text += UiText(IDS_REMOVED_SCHEDULED, {list(outcome.scheduled)});
  return text;
}

int UninstallExitCode(const UninstallOutcome& outcome) {
  if (outcome.canceled) return kExitCanceled;
  if (!outcome.kept.empty()) return kExitIncomplete;
  return outcome.scheduled.empty() && outcome.scheduledFolders.empty() ? kExitInstalled : kExitRestartNeeded;
}

std::string UninstallFolder(const std::string& section) {
  // The running copy's folder is tried first, so a setup started from an install folder works on
  // that one even if the registry remembers another.
  std::string own = DirectoryPart(OwnModulePath());
  if (!own.empty() && ProgramRecorded(own, section)) return WithTrailingBackslash(own);
  // The root and the value name are joined with nothing between them, so the root must bring its
  // own separator. This is why SetupSettings has to be filled before a removal.
  std::string remembered = GetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath").AsText();
  if (!remembered.empty() && ProgramRecorded(WithTrailingBackslash(remembered), section)) {
    return WithTrailingBackslash(remembered);
  }
  return std::string();
}

int RunUninstall(const CommandLineChoices& choices, std::string* reason) {
  const std::string& section = choices.uninstall;
  LogEvent("Uninstall " + section);
  const std::string folder = UninstallFolder(section);
  if (folder.empty()) {
    *reason = UiText(IDS_NOT_INSTALLED_PROGRAM, {section});
    return kExitWrongCommandLine;
  }
  LogEvent("Install folder: " + folder);
  const std::string name = ProgramName(folder, section);
  const bool attended = !choices.Unattended();
  if (attended && ShowMessageBox(UiText(IDS_REMOVE_QUESTION, {name}),
                                 kBoxYesNo | kBoxIconQuestion) != kAnswerYes) {
    LogEvent("Removal declined.");
    return kExitCanceled;
  }

  if (!choices.quiet) {
    if (window == nullptr) window = new UninstallForm;
    window->SetProgramName(name);
    window->SetBusy(true);
    window->Show();
    window->ShowStep(0, 1, UiText(IDS_REMOVING_FILES));
    PumpPendingEvents();
  }
  UninstallChoices how;
  how.unattended = choices.Unattended();
  how.progress = [](int32_t done, int32_t total) {
    if (window != nullptr && window->IsVisible()) window->ShowStep(done, total, UiText(IDS_REMOVING_FILES));
    PumpPendingEvents();
  };
  how.canceled = [] { return window != nullptr && window->IsLoaded() && window->CancelAsked(); };
  // An install cut off in its commit is first made one whole release again, so
  // that the record the removal reads is the release that stands.
  const std::vector<std::string> journalsLeft = RecoverInstallJournals(folder);
  // The removal logs each of its steps itself.
  UninstallOutcome outcome = UninstallProgram(folder, section, how);
  outcome.kept.insert(outcome.kept.begin(), journalsLeft.begin(), journalsLeft.end());
  // The program is gone: setup's own files follow it whole, or a later run
  // would find no record to finish them by.
  if (window != nullptr && !outcome.canceled) window->EndCancel();

  if (!outcome.canceled && outcome.lastProgram) {
    LogEvent("Last program removed: removing the setup's own files.");
    if (window != nullptr && window->IsVisible()) window->ShowStep(1, 1, UiText(IDS_REMOVING_SETUP_FILES));
    PumpPendingEvents();
    const std::string running = OwnModulePath();
    RemoveSetupLeftovers(folder, running, &outcome);
    if (SameFolderText(DirectoryPart(running)) == SameFolderText(folder)) {
      bool started = RequestRemovalAfterExit(running);
      LogEvent(started ? "The setup's copy " + running + " is removed after this run ends."
                       : "The setup's copy " + running + " could not be set to go after this run.");
      if (!started) outcome.kept.push_back(UiText(IDS_KEPT, {running, UiText(IDS_KEPT_NO_REMOVAL_AFTER_EXIT)}));
    }
  }
  if (window != nullptr) {
    window->SetBusy(false);
    window->Close();
  }

  if (outcome.canceled) {
    LogEvent("Removal canceled; what was not removed stays recorded.");
    if (attended) {
      ShowMessageBox(UiText(IDS_REMOVAL_NOT_COMPLETE, {name}),
                     kBoxOk | kBoxIconExclamation);
    }
    return kExitCanceled;
  }
  const bool whole = outcome.kept.empty() && outcome.scheduled.empty();
  LogEvent(whole ? name + " was removed."
                 : name + " was removed; " + std::to_string(outcome.kept.size()) + " item(s) kept, " +
                       std::to_string(outcome.scheduled.size()) + " file(s) left for the next restart.");
  if (attended) {
    ShowMessageBox(UninstallFinalText(name, outcome), kBoxOk | (whole ? kBoxIconInformation : kBoxIconExclamation));
  }
  return UninstallExitCode(outcome);
}
