// restart_needed.h: whether this run left work that a restart of Windows completes (a file in use replaced or removed then).
//
// Once noted, the need lasts for the process: a later step that went well
// does not undo it. The unattended run's exit code and the wizard's final
// page read it.
#pragma once

void NoteRestartNeeded();
bool RestartNeeded();
// For tests, which run many installs in one process.
void ForgetRestartNeeded();
