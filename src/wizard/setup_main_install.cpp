// setup_main_install.cpp: the install run that the Finish button starts: its course, its progress and its end.
#include <algorithm>

#include "forms/setup_main.h"
#include "files/file_helpers.h"
#include "platform/setup_toolkit.h"
#include "settings/setup_settings.h"
#include "wizard/download_plan.h"

namespace {

// The catalogue numbers of the selected programs, in list order.
std::vector<int32_t> SelectedPrograms(const Control& list) {
  std::vector<int32_t> numbers;
  size_t count = std::min(list.items.size(), list.selected.size());
  for (size_t i = 0; i < count; ++i)
    if (list.selected[i]) numbers.push_back(static_cast<int32_t>(i));
  return numbers;
}

}  // namespace

void SetupMain::RunInstall() {
  // Looked at before the preparation makes the group for its own shortcut.
  const std::string startMenu = StartMenuProgramsFolder();
  RunRecord.StartRun(startMenu.empty() || FolderExists(startMenu + SetupSettings.StartMenuGroup));
  PrepareInstall();
  // Canceled while the catalogue was fetched: nothing is left to draw up.
  if (SetupCanceled) return;
  // The catalogue had to be fetched again and the publisher keys refused it: nothing of it is used.
  if (CataloguePath.empty()) {
    SetupSettings.InstallSucceeded = false;
    EndInstall();
    return;
  }
  std::vector<int32_t> programs = SelectedPrograms(*ProgramList);
  DownloadPlan plan = DrawUpDownloadPlan(CataloguePath, programs, NoVersionCheck->value != 0);
  int32_t totalSteps = static_cast<int32_t>(programs.size()) + plan.Length();
  int32_t doneSteps = 0;
  if (!InstallRuntimeFiles(plan, doneSteps, totalSteps)) return;
  if (!InstallPrograms(programs, doneSteps, totalSteps)) return;
  EndInstall();
}

void SetupMain::CountInstallStep(int32_t& doneSteps, int32_t totalSteps) {
  ++doneSteps;
  if (totalSteps > 0) TotalBar.SetValue(static_cast<int32_t>(static_cast<double>(doneSteps) / totalSteps * 100));
}

void SetupMain::EndInstall() {
  Label3->SetCaption("");
  if (SetupSettings.InstallSucceeded) {
    // The final page keeps its designed texts.
    Label4->SetCaption("Installation complete.");
  } else {
    FinalMessage->SetCaption("Installation of one or more selected programs or required components failed.");
    Label4->SetCaption("Installation incomplete.");
    FinalTitle->SetCaption("Installation incomplete");
  }
  ProgressFile->SetVisible(false);
  cmdCancel->SetEnabled(false);
  DelayEnd->SetEnabled(true);
}
