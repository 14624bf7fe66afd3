// install_view.h: what the install run asks of the window it runs in.
//
// The run decides and keeps its state; the window only shows. Each call is one
// moment of the run, in the order the run makes them.
#pragma once
#include <cstdint>
#include <string>

class InstallView {
 public:
  // Finish was pressed: Back and Next disabled, the page's check boxes hidden
  // (their states still count), both bars at 0, the page's texts for the run.
  virtual void ShowInstallStarting() = 0;
  // The install folder's field as the run uses it, ending with a backslash;
  // the download cache follows that field.
  virtual void ShowInstallFolder(const std::string& folder) = 0;
  // What the run does now, in one line.
  virtual void ShowActivity(const std::string& text) = 0;
  // The file's bar and the whole run's bar shown.
  virtual void ShowProgressBars() = 0;
  // The whole run's bar at percent (0..100).
  virtual void ShowTotalProgress(int32_t percent) = 0;
  // The run ended (not canceled): the final page's texts follow succeeded,
  // Cancel is disabled, and the final page comes after the window's pause.
  virtual void ShowInstallEnded(bool succeeded) = 0;

 protected:
  ~InstallView() = default;
};
