// taskbar_button.h: a form's taskbar button showing how far a long run is: its share done, paused while a box waits, red after a failure.
//
// TaskbarProgress keeps what the run said and decides the state shown; the
// host shows it (host/win32: ITaskbarList3 once the button exists, and nothing
// where the interface is missing; host/posix: recorded for tests).
#pragma once

class Form;

enum TaskbarState { kTaskbarNoProgress, kTaskbarNormal, kTaskbarPaused, kTaskbarError };

// The host's part: the state and percent (0..100) on the form's button.
void HostShowTaskbarProgress(Form& form, TaskbarState state, int percent);

class TaskbarProgress {
 public:
  explicit TaskbarProgress(Form& form) : form_(form) {}
  // The run's share done, 0..100 (clamped); the button shows progress from
  // now on, red from now on when failed.
  void SetPercent(int percent, bool failed = false);
  // Something failed: red from now on, until Clear.
  void SetFailed();
  // A box waits for an answer: paused while on, whatever the colour was.
  void SetWaiting(bool on);
  // No progress shown, the failure forgotten: the run ended whole or was canceled.
  void Clear();
  TaskbarState State() const;

 private:
  void Show();

  Form& form_;
  bool showing_ = false;
  bool failed_ = false;
  bool waiting_ = false;
  int percent_ = 0;
  TaskbarState shownState_ = kTaskbarNoProgress;
  int shownPercent_ = -1;
};
