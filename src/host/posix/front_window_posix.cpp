// front_window_posix.cpp: POSIX implementation of front_window.h: the world has no other process, so a test says what window it would show.
#include "host/front_window.h"

#include "host/posix/posix_front_window.h"

namespace {

std::string otherCaption;
std::vector<std::string> broughtForward;

}  // namespace

bool BringOtherSetupWindowToFront(const std::string& caption) {
  if (otherCaption.empty() || otherCaption != caption) return false;
  broughtForward.push_back(caption);
  return true;
}

void SetOtherSetupWindow(const std::string& caption) { otherCaption = caption; }

std::vector<std::string> SetupWindowsBroughtToFront() { return broughtForward; }

void ForgetOtherSetupWindow() {
  otherCaption.clear();
  broughtForward.clear();
}
