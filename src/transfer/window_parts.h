// window_parts.h: what the transfer engine sees of the window: a few of its controls and the file's progress bar.
//
// The window's controls and bars implement these and the window binds them
// into TransferState; the engine reads and changes them only through these
// calls, so it builds and is tested without the form model.
#pragma once
#include <string>

class WindowPart {
 public:
  // A check box: checked, and set so (a different state raises its Click).
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool on) = 0;
  // A text box's text, or a label's caption.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // A timer: started or stopped.
  virtual void SetRunning(bool on) = 0;

 protected:
  ~WindowPart() = default;
};

class ProgressMeter {
 public:
  // The percentage shown, 0..100.
  virtual double Value() const = 0;
  virtual void SetValue(double percent) = 0;

 protected:
  ~ProgressMeter() = default;
};
