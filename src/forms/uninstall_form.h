// uninstall_form.h: the small window a removal shows while it works: the program's name, what is being done, and a bar.
//
// It has no buttons: nothing in it can be pressed by mistake, and while the
// removal runs the close box does nothing, so a removal is never left half
// done by a window closed under it.
#pragma once
#include <cstdint>
#include <string>

#include "ui/form.h"
#include "ui/progress_bar.h"

class UninstallForm : public Form {
 public:
  UninstallForm();

  Control* Title;     // "Removing <name>"
  Control* Status;    // the step under way
  Control* Progress;  // the box the bar is drawn in
  Control* ProgressBack;
  Control* ProgressFill;
  ProgressBar Bar;

  // The program's name, for the caption and the title; call before Show.
  void SetProgramName(const std::string& name);
  // While busy, a close is refused.
  void SetBusy(bool on) { busy_ = on; }
  bool Busy() const { return busy_; }
  // Steps done of total (total 0 or less shows nothing done) and the status line.
  void ShowStep(int32_t done, int32_t total, const std::string& status);

 protected:
  void Load() override;
  bool QueryUnload() override { return !busy_; }

 private:
  bool busy_ = false;
};
