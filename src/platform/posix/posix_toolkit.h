// posix_toolkit.h: what the setup toolkit of native builds records, and the trust tests give it.
//
// Groups are folders and shortcuts small text files in the world's Start menu
// (so tests read them like any file); registrations are kept in a list.
#pragma once
#include <string>
#include <vector>

// A shortcut file read back: false when the path is no shortcut the toolkit wrote.
struct WorldShellLink {
  std::string target;
  std::string arguments;
  std::string workingFolder;
};
bool ReadWorldShellLink(const std::string& linkPath, WorldShellLink* link);

// Marks a world file as carrying a signature that verifies to a trusted root
// (or takes the mark away). Unmarked files are untrusted.
void SetWorldFileTrusted(const std::string& windowsPath, bool trusted);

// One registration (or its undoing) that ran: the component's path as given,
// and how it was run ("DllRegisterServer" or "DllUnregisterServer" for a
// library, "/RegServer" or "/UnregServer" for a program).
struct WorldRegistration {
  std::string path;
  std::string how;
};
std::vector<WorldRegistration> WorldRegistrations();

// Forgets trust marks and registrations.
void ResetPosixToolkit();
