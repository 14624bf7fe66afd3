// setup_main_install.cpp: Finish starts the install run with what the window's controls say, and the window shows the run.
#include <algorithm>

#include "forms/setup_main.h"
#include "settings/restart_needed.h"
#include "text/text_helpers.h"
#include "platform/ui_text.h"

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
  InstallChoices choices;
  choices.installFolder = InstallPath->caption;
  choices.programs = SelectedPrograms(*ProgramList);
  choices.addIcons = AddIcons->value != 0;
  choices.noVersionCheck = NoVersionCheck->value != 0;
  run_ = std::make_unique<InstallRun>(static_cast<InstallView&>(*this), Transfer, choices, CataloguePath);
  run_->Run();
  CataloguePath = run_->CataloguePath();
  // A canceled run's page came with the cancel; what it kept from installing joins it.
  if (SetupCanceled) ShowNotInstalled();
}

void SetupMain::ShowInstallStarting() {
  cmdBack->SetEnabled(false);
  cmdNext->SetEnabled(false);
  // Hidden, their states still count.
  AddIcons->SetVisible(false);
  NoVersionCheck->SetVisible(false);
  FileBar.SetValue(0);
  TotalBar.SetValue(0);
  Taskbar.SetPercent(0);
  Label5->SetCaption(UiText(IDS_RUN_STARTING));
  Label4->SetCaption(UiText(IDS_RUN_PROGRESS));
}

void SetupMain::ShowInstallFolder(const std::string& folder) { InstallPath->SetCaption(folder); }

void SetupMain::ShowActivity(const std::string& text) { Label3->SetCaption(text); }

void SetupMain::ShowProgressBars() {
  ProgressFile->SetVisible(true);
  ProgressTotal->SetVisible(true);
}

void SetupMain::ShowTotalProgress(int32_t percent) {
  TotalBar.SetValue(percent);
  ShowRunOnTaskbar(percent);
}

void SetupMain::ShowInstallEnded(bool succeeded) {
  Label3->SetCaption("");
  FileFigures->SetCaption("");
  if (succeeded) {
    // The final page keeps its designed texts.
    Label4->SetCaption(UiText(IDS_RUN_COMPLETE));
  } else {
    FinalMessage->SetCaption(UiText(IDS_FINAL_INCOMPLETE));
    Label4->SetCaption(UiText(IDS_RUN_INCOMPLETE));
    FinalTitle->SetCaption(UiText(IDS_FINAL_INCOMPLETE_TITLE));
  }
  // What went in, complete or not, is finished by the restart.
  // A whole run leaves the button plain; an incomplete one stays red where it ended.
  if (succeeded) {
    Taskbar.Clear();
  } else {
    Taskbar.SetFailed();
  }
  const std::string restart = UiText(IDS_FINAL_RESTART);
  if (RestartNeeded() && !EndsWith(FinalMessage->caption, restart)) FinalMessage->SetCaption(FinalMessage->caption + restart);
  if (!succeeded) ShowNotInstalled();
  ProgressFile->SetVisible(false);
  cmdCancel->SetEnabled(false);
  DelayEnd->SetEnabled(true);
}
