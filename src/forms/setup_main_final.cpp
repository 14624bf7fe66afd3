// setup_main_final.cpp: the final page after a run that did not install everything: what failed and why, and the link to the run's log.
#include <algorithm>

#include "files/run_log.h"
#include "forms/setup_main.h"
#include "host/shell_open.h"
#include "settings/restart_needed.h"
#include "ui/link_label.h"
#include "wizard/not_installed_lines.h"

namespace {

// In twips on the page: where the message's text ends in each case, a line,
// and where the list must end to leave the link its room.
const int kUnderFailedMessage = 1440;  // two lines
const int kUnderRestartMessage = 1830;  // and the restart's paragraph
const int kUnderCanceledMessage = 2805;  // the canceled text's nine lines
const int kTextLine = 195;
const int kListBottom = 4170;
const int kGap = 120;

}  // namespace

void SetupMain::BindLogLink() {
  DesignLinkLabel(*OpenLog);
  ShowLinkPresses(*OpenLog);
  OpenLog->Click = [this] { ShellOpenTextFile(this, RunLogPath()); };
}

void SetupMain::ShowNotInstalled() {
  const int top = SetupCanceled ? kUnderCanceledMessage : RestartNeeded() ? kUnderRestartMessage : kUnderFailedMessage;
  // Under the canceled text there is room for fewer lines than the list's most.
  const size_t room = static_cast<size_t>((kListBottom - top) / kTextLine);
  const std::vector<std::string> lines =
      run_ ? NotInstalledLines(*run_, std::min(kMostNotInstalledLines, room - 1)) : std::vector<std::string>();
  if (lines.empty()) return;
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  NotInstalledList->SetCaption(text);
  const int height = static_cast<int>(lines.size()) * kTextLine;
  // The message's box ends where the list begins, so that nothing lies over its text.
  FinalMessage->Move(FinalMessage->left, FinalMessage->top, FinalMessage->width, top - kGap - FinalMessage->top);
  NotInstalledList->Move(NotInstalledList->left, top, NotInstalledList->width, height);
  NotInstalledList->SetVisible(true);
  OpenLog->Move(OpenLog->left, top + height + kGap, OpenLog->width, OpenLog->height);
  OpenLog->SetVisible(!RunLogPath().empty());
}
