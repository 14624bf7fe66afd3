// uninstall_restart_folders.h: a folder that only files left for the next restart keep, asked to go at that restart after them.
#pragma once
#include <string>

struct UninstallOutcome;

// When nothing in the folder stays past the next restart (each file in
// outcome->scheduled or the running copy, which goes once the process ends;
// each folder in outcome->scheduledFolders), asks for the folder to go at
// that restart, after what it holds, and adds it to outcome->scheduledFolders.
// False when something else is there or the request was refused.
bool ScheduleFolderEmptiedByRestart(const std::string& folder, const std::string& runningCopy,
                                    UninstallOutcome* outcome);
