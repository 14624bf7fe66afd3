// uninstall_bounds.h: the folders, keys, values and shortcut that a program's record may lead an uninstall to.
//
// A record is outside input, so what it names is acted on only inside what
// the catalogue copy in the install folder names for the program: the
// install folder, the program's InstallTo, its runtime entries' folders, its
// NewRegKey, its runtime entries' SetValue paths, and its shortcut in setup's
// Start-menu group.
#pragma once
#include <string>
#include <vector>

struct UninstallBounds {
  std::vector<std::string> folders;     // each ending with a backslash, the install folder first
  std::string newRegKey;                // the catalogue's, with a trailing backslash; "" for none
  std::vector<std::string> valuePaths;  // the RegistryPath of each SetValue
  std::string groupFolder;              // setup's Start-menu group, ending with a backslash; "" when none
  std::string linkName;                 // the program's shortcut name (LinkName, else Name)
};

// The catalogue copy kept in the install folder.
std::string CatalogueCopyPath(const std::string& installFolder);

// What the section's record may touch. Without the catalogue copy (or without
// the section in it) only the install folder and the group.
UninstallBounds ReadUninstallBounds(const std::string& installFolder, const std::string& section);

// Setup's own files in the install folder (its copy, the catalogue and the
// cache, the records), which no program's record may take.
bool SetupOwnPath(const std::string& installFolder, const std::string& path);

// Whether path is folder or lies below it, without regard to case and on
// whole names ("C:\ab\x" is not inside "C:\a").
bool PathInsideFolder(const std::string& path, const std::string& folder);
bool PathInsideAny(const std::string& path, const std::vector<std::string>& folders);
// Two registry key paths alike without regard to case or a trailing backslash.
bool SameRegistryKey(const std::string& a, const std::string& b);
// The folder's path without its trailing backslash (a drive's root keeps it),
// as folder calls take it.
std::string FolderPathOf(const std::string& folder);
