// uninstall_run.h: /uninstall=SECTION: the question, the small window with its bar, the removal, the final box and the exit code.
#pragma once
#include <string>

#include "settings/command_line.h"

// The install folder a removal works in: the running program's own folder
// when it holds the section's record, else the remembered InstallPath when
// that does; "" when neither does (the program is not installed).
std::string UninstallFolder(const std::string& section);

struct UninstallOutcome;
class UninstallForm;

// The final box's text: "<Name> was removed." and, when anything stayed, the
// kept lines (each says what and why, as the removal wrote it) and the files
// left for the next restart, with the restart that completes the removal; a
// long list is cut short.
std::string UninstallFinalText(const std::string& name, const UninstallOutcome& outcome);

// The small window of the last run that showed one; null before any did.
UninstallForm* UninstallWindow();

// The exit code of a removal's outcome: 2 canceled, 1 something kept, 3010
// removed once Windows restarts (files left for then, and nothing kept),
// 0 removed.
int UninstallExitCode(const UninstallOutcome& outcome);

// Removes the program the choices name (choices.uninstall) and gives the exit
// code: UninstallExitCode's, or 3 with *reason set when the program is not
// installed. SetupSettings must be filled.
int RunUninstall(const CommandLineChoices& choices, std::string* reason);
