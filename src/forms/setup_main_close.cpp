// setup_main_close.cpp: the close check that turns every attempt to close into a confirmed cancel.
#include "forms/setup_main.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"

void SetupMain::cmdCancelClick() { Close(); }

bool SetupMain::QueryUnload() {
  if (cmdCancel->caption == UiText(IDS_CLOSE_BUTTON)) return true;
  int answer = ShowMessageBox(UiText(IDS_CANCEL_QUESTION), kBoxYesNo | kBoxIconQuestion | kBoxDefault2);
  if (answer == kAnswerYes) ShowCanceledPage();
  // Either way the window stays: only a close with "&Close" on the button gets through.
  return false;
}

void SetupMain::ShowCanceledPage() {
  FinalTitle->SetCaption(UiText(IDS_CANCELED_TITLE));
  FinalMessage->SetCaption(UiText(IDS_CANCELED_MESSAGE));
  SwapPages(3, CurrentPage);
  ShowCloseButtonOnly();
  SetupCanceled = true;
  Taskbar.Clear();
}
