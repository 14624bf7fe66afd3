// taskbar_button.cpp: the state a taskbar button shows, told to the host only when it changes.
#include "ui/taskbar_button.h"

#include <algorithm>

void TaskbarProgress::SetPercent(int percent, bool failed) {
  percent_ = std::min(100, std::max(0, percent));
  failed_ = failed_ || failed;
  showing_ = true;
  Show();
}

void TaskbarProgress::SetFailed() {
  failed_ = true;
  Show();
}

void TaskbarProgress::SetWaiting(bool on) {
  waiting_ = on;
  Show();
}

void TaskbarProgress::Clear() {
  showing_ = false;
  failed_ = false;
  Show();
}

TaskbarState TaskbarProgress::State() const {
  if (!showing_) return kTaskbarNoProgress;
  if (waiting_) return kTaskbarPaused;
  return failed_ ? kTaskbarError : kTaskbarNormal;
}

void TaskbarProgress::Show() {
  TaskbarState state = State();
  int percent = state == kTaskbarNoProgress ? 0 : percent_;
  if (state == shownState_ && percent == shownPercent_) return;
  shownState_ = state;
  shownPercent_ = percent;
  HostShowTaskbarProgress(form_, state, percent);
}
