// uninstall_form.cpp: the removal's small window as designed, its bar moved step by step, and its cancel asked first.
//
// Places are in twips, in the wizard's fonts and bar pictures.
#include "forms/uninstall_form.h"

#include "forms/resource_ids.h"
#include "platform/message_box.h"
#include "ui/small_icon.h"
#include "platform/ui_text.h"

UninstallForm::UninstallForm() : Form("UninstallForm") {
  width = 5400;
  height = 1800;
  // A single frame, as the wizard's: a dialog frame shows no icon in its caption.
  border = kBorderFixedSingle;
  minButton = false;
  maxButton = false;
  iconId = IDI_MAIN;

  Title = &Add(kLabel, "Title", nullptr, 240, 180, 4920, 255);
  Title->font.name = "Verdana";
  Title->font.size = 9.75;
  Title->font.bold = true;
  Status = &Add(kLabel, "Status", nullptr, 240, 540, 4920, 195);
  Progress = &Add(kPictureBox, "Progress", nullptr, 240, 870, 4920, 255);
  cmdCancel = &Add(kButton, "cmdCancel", nullptr, 3870, 1290, 1290, 330, UiText(IDS_CANCEL_BUTTON));
  cmdCancel->isCancel = true;
  cmdCancel->Click = [this] { Close(); };
  ProgressBack = &Add(kImage, "ProgressBack", nullptr, 0, 0, 0, 0);
  ProgressBack->pictureId = IDB_PROGRESS_BACK;
  ProgressFill = &Add(kImage, "ProgressFill", nullptr, 0, 0, 0, 0);
  ProgressFill->pictureId = IDB_PROGRESS_FILL;
  ProgressBack->visible = false;
  ProgressFill->visible = false;
}

void UninstallForm::SetProgramName(const std::string& name) {
  SetCaption(UiText(IDS_REMOVE_CAPTION, {name}));
  Title->SetCaption(UiText(IDS_REMOVING_TITLE, {name}));
}

bool UninstallForm::QueryUnload() {
  if (!busy_) return true;
  if (cancelable_ && !cancelAsked_ &&
      ShowMessageBox(UiText(IDS_CANCEL_REMOVAL_QUESTION), kBoxYesNo | kBoxIconQuestion | kBoxDefault2) == kAnswerYes) {
    cancelAsked_ = true;
    cmdCancel->SetEnabled(false);
    Status->SetCaption(UiText(IDS_CANCELING_REMOVAL));
  }
  // The removal closes the window once it has stopped.
  return false;
}

void UninstallForm::EndCancel() {
  cancelable_ = false;
  cmdCancel->SetEnabled(false);
}

void UninstallForm::ShowStep(int32_t done, int32_t total, const std::string& status) {
  const std::string shown = cancelAsked_ ? UiText(IDS_CANCELING_REMOVAL) : status;
  if (Status->caption != shown) Status->SetCaption(shown);
  double percent = total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 0.0;
  Bar.SetValue(percent);
}

void UninstallForm::Load() {
  // Each showing is a removal of its own.
  cancelAsked_ = false;
  cancelable_ = true;
  cmdCancel->SetEnabled(true);
  SetSmallIcon(*this, IconNumbered(IDI_MAIN));
  Centre();
  Bar = ProgressBar();
  Bar.SetDisplay(Progress);
  Bar.SetBackPicture(ProgressBack);
  Bar.SetPicture(ProgressFill);
  Bar.SetText3d(true);
  Bar.SetShowValue(true);
  Bar.SetValue(0);
}
