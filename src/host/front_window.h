// front_window.h: another setup's wizard window brought to the front, for a second start that then ends.
#pragma once
#include <string>

// Finds a visible wizard window with this caption that belongs to another
// process, restores it when minimized and makes it the foreground window.
// False when there is none (the other setup runs without a window).
bool BringOtherSetupWindowToFront(const std::string& caption);
