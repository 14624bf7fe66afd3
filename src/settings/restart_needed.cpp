// restart_needed.cpp: the run's one flag that a restart of Windows is still needed.
#include "settings/restart_needed.h"

namespace {

bool needed = false;

}  // namespace

void NoteRestartNeeded() { needed = true; }

bool RestartNeeded() { return needed; }

void ForgetRestartNeeded() { needed = false; }
