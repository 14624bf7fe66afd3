// uninstall_form.h: the small window a removal shows while it works: the program's name, what is being done, a bar and Cancel.
//
// Cancel, Esc and the close box ask first, as the wizard does; a confirmed
// cancel is only noted here (CancelAsked), and the removal stops at its next
// step, so a removal is never cut inside a file operation by a window closed
// under it.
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
  Control* cmdCancel;
  ProgressBar Bar;

  // The program's name, for the caption and the title; call before Show.
  void SetProgramName(const std::string& name);
  // While busy, a close asks IDS_CANCEL_REMOVAL_QUESTION and is refused; Yes notes
  // the cancel and disables Cancel. Not busy, the window closes.
  void SetBusy(bool on) { busy_ = on; }
  bool Busy() const { return busy_; }
  // Once the removal's last steps must run whole: Cancel is disabled, and a
  // close while busy is refused without a question.
  void EndCancel();
  bool CancelAsked() const { return cancelAsked_; }
  // Steps done of total (total 0 or less shows nothing done) and the status
  // line; once a cancel is asked the line says so instead.
  void ShowStep(int32_t done, int32_t total, const std::string& status);

 protected:
  void Load() override;
  bool QueryUnload() override;

 private:
  bool busy_ = false;
  bool cancelAsked_ = false;
  bool cancelable_ = true;
};
