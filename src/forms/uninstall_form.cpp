// uninstall_form.cpp: the removal's small window as designed, and its bar moved step by step.
//
// Places are in twips, in the wizard's fonts and bar pictures.
#include "forms/uninstall_form.h"

#include "forms/resource_ids.h"
#include "ui/small_icon.h"

// Builds the small removal window and drives its progress bar. The constructor only creates the
// controls; Load joins the bar to its box and pictures, and ShowStep then moves it.
UninstallForm::UninstallForm() : Form("UninstallForm") {
  width = 5400;
  height = 1350;
  border = kBorderFixedDialog;
  minButton = false;
  maxButton = false;
  iconId = IDI_MAIN;

  Title = &Add(kLabel, "Title", nullptr, 240, 180, 4920, 255);
  Title->font.name = "Verdana";
  Title->font.size = 9.75;
  Title->font.bold = true;
  Status = &Add(kLabel, "Status", nullptr, 240, 540, 4920, 195);
  Progress = &Add(kPictureBox, "Progress", nullptr, 240, 870, 4920, 255);
  ProgressBack = &Add(kImage, "ProgressBack", nullptr, 0, 0, 0, 0);
  ProgressBack->pictureId = IDB_PROGRESS_BACK;
  ProgressFill = &Add(kImage, "ProgressFill", nullptr, 0, 0, 0, 0);
  ProgressFill->pictureId = IDB_PROGRESS_FILL;
  ProgressBack->visible = false;
  ProgressFill->visible = false;
}

void UninstallForm::SetProgramName(const std::string& name) {
  SetCaption("Remove " + name);
  Title->SetCaption("Removing " + name);
}

void UninstallForm::ShowStep(int32_t done, int32_t total, const std::string& status) {
  if (Status->caption != status) Status->SetCaption(status);
  // 3 of 8 steps give 37.5. A total of 0 or less gives 0 and avoids the division; a done above
  // total is not capped here.
  double percent = total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 0.0;
  Bar.SetValue(percent);
}

// Replaces the bar with a fresh one at 0, so progress shown before this runs is lost.
void UninstallForm::Load() {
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
