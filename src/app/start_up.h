// start_up.h: the program's start: the process-wide settings, then the wizard window.
#pragma once

class SetupMain;

// Fills SetupSettings: the version text and User-Agent line from the program's
// own version, whether the system folder takes new files, and the base URL,
// default folder name, Start-menu group and machine registry root from the
// string table (ids 6, 7, 8 and 10).
void FillSetupSettings();

// The start-up routine: fills SetupSettings, shows the one SetupMain window
// (its load handler runs now) and returns it without waiting. The window lives
// until the process ends. Hidden, the window is loaded and made but never
// shown (a quiet run).
SetupMain& StartSetup(bool hidden = false);
