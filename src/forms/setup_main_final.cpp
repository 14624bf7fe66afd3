// setup_main_final.cpp: the final page after a run that did not install everything: what failed and why, and the link to the run's log.
#include <algorithm>

#include "files/run_log.h"
#include "forms/setup_main.h"
#include "host/shell_open.h"
#include "settings/restart_needed.h"
#include "ui/link_label.h"
#include "wizard/not_installed_lines.h"

namespace {

// In twips on the page: where the message's text ends in each case, a list
// line with the list box's borders, and the page's last room.
const int kUnderFailedMessage = 1440;  // two lines
const int kUnderRestartMessage = 1830;  // and the restart's paragraph
const int kUnderCanceledMessage = 2790;  // the canceled text's nine lines
const int kListLine = 195;
const int kListBorders = 60;
const int kListBottom = 4170;
const int kGap = 120;

}  // namespace

void SetupMain::BindLogLink() {
  DesignLinkLabel(*OpenLog);
  ShowLinkPresses(*OpenLog);
  OpenLog->Click = [this] { ShellOpenTextFile(this, RunLogPath()); };
}

void SetupMain::ShowNotInstalled() {
  const std::vector<std::string> lines = run_ ? NotInstalledLines(*run_) : std::vector<std::string>();
  if (lines.empty()) return;
  NotInstalledList->ClearItems();
  for (const std::string& line : lines) NotInstalledList->AddItem(line);
  const int top = SetupCanceled ? kUnderCanceledMessage : RestartNeeded() ? kUnderRestartMessage : kUnderFailedMessage;
  // As tall as its lines where there is room, else it scrolls.
  const int height = std::min(kListBottom - top, static_cast<int>(lines.size()) * kListLine + kListBorders);
  // The message's box ends where the list begins, so that nothing lies over its text.
  FinalMessage->Move(FinalMessage->left, FinalMessage->top, FinalMessage->width, top - kGap - FinalMessage->top);
  NotInstalledList->Move(NotInstalledList->left, top, NotInstalledList->width, height);
  NotInstalledList->SetVisible(true);
  OpenLog->Move(OpenLog->left, top + height + kGap, OpenLog->width, OpenLog->height);
  OpenLog->SetVisible(!RunLogPath().empty());
}
