// posix_front_window.h: the other setup's wizard window of native builds, for tests to arrange and read.
#pragma once
#include <string>
#include <vector>

// Another process shows a wizard window with this caption ("" shows none).
void SetOtherSetupWindow(const std::string& caption);
// The captions BringOtherSetupWindowToFront found and brought forward, in order.
std::vector<std::string> SetupWindowsBroughtToFront();
// Forgets both (ResetPosixHost calls it).
void ForgetOtherSetupWindow();
