// setup_main_close.cpp: the close check that turns every attempt to close into a confirmed cancel.
#include "forms/setup_main.h"
#include "platform/message_box.h"

const char* const kCancelQuestion = "Are you sure you want to cancel installation?";

namespace {

const char* const kCanceledMessage =
    "The wizard was interrupted before the selected programs could be completely installed."
    "\r\n\r\n"
    "To resume installation at a later time, please run the installation again."
    "\r\n\r\n\r\n"
    "Click \"Close\" to exit the Setup wizard.";

}  // namespace

void SetupMain::cmdCancelClick() { Close(); }

bool SetupMain::QueryUnload() {
  if (cmdCancel->caption == "&Close") return true;
  int answer = ShowMessageBox(kCancelQuestion, kBoxYesNo | kBoxIconQuestion | kBoxDefault2);
  if (answer == kAnswerYes) ShowCanceledPage();
  // Either way the window stays: only a close with "&Close" on the button gets through.
  return false;
}

void SetupMain::ShowCanceledPage() {
  FinalTitle->SetCaption("Setup canceled");
  FinalMessage->SetCaption(kCanceledMessage);
  SwapPages(3, CurrentPage);
  ShowCloseButtonOnly();
  SetupCanceled = true;
  Taskbar.Clear();
}
