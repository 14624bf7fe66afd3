// setup_main_taskbar.cpp: the wizard's taskbar button follows the install run: its share done, paused while a box waits, red once something failed.
#include "forms/setup_main.h"
#include "platform/message_box.h"
#include "settings/setup_settings.h"

namespace {

// The window whose button the boxes pause; boxes can nest (a question inside
// a wait inside a box), and the button stays paused until the last one has
// its answer.
SetupMain* taskbarWindow = nullptr;
int waitingBoxes = 0;

void BoxWaiting(bool waiting) {
  waitingBoxes = waiting ? waitingBoxes + 1 : (waitingBoxes > 0 ? waitingBoxes - 1 : 0);
  if (taskbarWindow != nullptr) taskbarWindow->Taskbar.SetWaiting(waitingBoxes > 0);
}

bool AnyFailed(const std::vector<InstallOutcome>& outcomes) {
  for (const InstallOutcome& outcome : outcomes)
    if (outcome.kind == kOutcomeFailed) return true;
  return false;
}

}  // namespace

void SetupMain::BindTaskbar() {
  taskbarWindow = this;
  waitingBoxes = 0;
  SetMessageBoxWaitListener(BoxWaiting);
}

void SetupMain::UnbindTaskbar() {
  if (taskbarWindow != this) return;
  taskbarWindow = nullptr;
  SetMessageBoxWaitListener(nullptr);
}

void SetupMain::ShowRunOnTaskbar(int32_t percent) {
  const bool failed = !SetupSettings.InstallSucceeded ||
                      (run_ != nullptr && (AnyFailed(run_->FileOutcomes()) || AnyFailed(run_->ProgramOutcomes())));
  Taskbar.SetPercent(percent, failed);
}
