// unattended_run.h: a quiet or passive run: the wizard's own steps, driven by the command line instead of clicks.
//
// The run presses the wizard's buttons itself, so that it goes through the
// same code as a person would: the catalogue step, the selection, the install
// run. Its boxes are answered by the table in app/unattended_answers.h.
#pragma once
#include <string>

#include "settings/command_line.h"

class SetupMain;

// The documented exit codes.
enum ExitCode {
  kExitInstalled = 0,        // everything asked for is installed
  kExitIncomplete = 1,       // finished, but a file was not delivered, damaged or skipped
  kExitCanceled = 2,
  kExitWrongCommandLine = 3,
  kExitNoCatalogue = 4,      // the catalogue could not be fetched or verified
  kExitFolderUnusable = 5,   // the install folder cannot be made or written, or its volume or the cache's lacks room
  // Windows installers' own numbers, which deployment tools know.
  kExitAnotherSetup = 1618,   // another setup of the branding ran for the whole wait
  kExitRestartNeeded = 3010,  // done, and a restart of Windows completes it
};

// Runs the install the choices ask for in a window that is loaded (hidden
// for /quiet, shown for /passive) and gives the exit code. *reason is set for
// kExitWrongCommandLine (a program the catalogue does not name). With
// /update the programs are those ChooseUpdates gives for the install folder
// (/dir, else the remembered or default one); with none, kExitInstalled and
// nothing installed.
int RunUnattended(SetupMain& window, const CommandLineChoices& choices, std::string* reason);

// The choices that apply to the wizard's window as well (a wizard run with
// /offline, /proxy and the like): set before the first page is used.
void ApplyWindowChoices(SetupMain& window, const CommandLineChoices& choices);
