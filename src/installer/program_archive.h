// program_archive.h: installing one program's archive into its folder, with its Start-menu shortcut.
#pragma once
#include <string>

// The main executable's entry name: executableName when not empty, else the
// archive's file name less its last four characters, followed by ".exe"
// (game.zip gives game.exe; a name shorter than four characters gives ".exe").
std::string ProgramExecutableName(const std::string& archivePath, const std::string& executableName);

// Extracts the whole archive into folder, replacing only files older than the
// archive's copies (RemoveOldFile's box is allowed). For the entry whose name
// equals the executable name exactly, written or not, and when linkName is
// not empty and addIcons (the wizard's "add icons" check box) is set, the
// group SetupSettings.StartMenuGroup is made and a shortcut linkName to the
// installed file is put into it. A missing archive does nothing. Failures of
// the group or shortcut are not reported.
void InstallProgramArchive(const std::string& archivePath, const std::string& folder, const std::string& linkName,
                           const std::string& executableName, bool addIcons);
