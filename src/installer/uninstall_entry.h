// uninstall_entry.h: a program's entry in the system's list of installed programs (Apps & Features).
#pragma once
#include <cstdint>
#include <string>

// HKEY_LOCAL_MACHINE\...\CurrentVersion\Uninstall\, with a trailing backslash.
extern const char kUninstallKey[];

// The entry's key name: the machine registry root's names below "Software"
// joined by "_", then "_" and the section, with any backslash made "_"
// ("HKEY_LOCAL_MACHINE\Software\Brightwater\" and "Editor" give
// "Brightwater_Editor").
std::string UninstallEntryName(const std::string& machineRegistryRoot, const std::string& section);
// The entry's whole key path for SetupSettings' root, with a trailing backslash.
std::string UninstallEntryKey(const std::string& section);

// What the entry says of an installed program.
struct UninstallEntryFacts {
  std::string section;
  std::string name;             // DisplayName
  std::string version;          // DisplayVersion
  std::string installLocation;  // the program's folder
  std::string displayIcon;      // its main executable, "" for none
  std::string setupCopy;        // the install folder's copy of the setup
  int64_t writtenBytes = 0;     // EstimatedSize is given in KiB
};

// The entry's UninstallString: the setup copy's quoted path, then /uninstall=SECTION
// as one word, quoted the C runtime's way when the section holds a blank or a quote.
std::string UninstallCommand(const std::string& setupCopy, const std::string& section);

// Writes (or rewrites) the entry, with today's InstallDate and the branding's
// Publisher and URLInfoAbout.
void WriteUninstallEntry(const UninstallEntryFacts& facts);
