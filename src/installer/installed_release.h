// installed_release.h: which release of a program an install folder holds, and whether the catalogue offers another.
#pragma once
#include <string>

// What the folder says of one program section.
struct InstalledRelease {
  bool installed = false;     // the folder holds the section's record (ProgramRecorded)
  bool versionKnown = false;  // the record's release line told it, else the uninstall entry's DisplayVersion
  std::string version;
  bool pinKnown = false;      // only a release line tells the pin
  std::string pin;            // as FilePinText gives it
};

// Reads the section's record in installFolder: its release line, or for a
// record without one (written before the line existed, or not a record at
// all) the DisplayVersion of the section's uninstall entry.
InstalledRelease ReadInstalledRelease(const std::string& installFolder, const std::string& section);

// What the catalogue offers for the section: its Version and its archive's pin.
struct CatalogueRelease {
  std::string version;
  std::string pin;  // FilePinText of the section's Program
};
CatalogueRelease ReadCatalogueRelease(const std::string& cataloguePath, const std::string& section);

// Whether installing what the catalogue offers would bring an installed
// program another release: its version differs (as text), or its pin does
// where the record tells one. A release that is not known at all differs:
// installing again is the one way to know it.
bool ReleaseDiffers(const InstalledRelease& installed, const CatalogueRelease& offered);
