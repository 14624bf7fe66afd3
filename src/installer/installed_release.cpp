// installed_release.cpp: a program's installed release read from its record or its uninstall entry, and compared with the catalogue's.
#include "installer/installed_release.h"

#include "catalogue/file_pins.h"
#include "catalogue/ini_value.h"
#include "installer/install_record.h"
#include "installer/uninstall_entry.h"
#include "installer/uninstall_program.h"
#include "registry/registry_ops.h"
#include "text/text_helpers.h"

InstalledRelease ReadInstalledRelease(const std::string& installFolder, const std::string& section) {
  InstalledRelease release;
  if (!ProgramRecorded(installFolder, section)) return release;
  release.installed = true;
  InstallRecord record;
  if (ReadInstallRecord(InstallRecordPath(installFolder, section), &record) && record.releaseKnown) {
    release.versionKnown = true;
    release.version = record.version;
    release.pinKnown = true;
    release.pin = record.pin;
    return release;
  }
  // The entry holds no DisplayVersion for a program whose catalogue gave none.
  const RegValue shown = GetRegValue(UninstallEntryKey(section) + "DisplayVersion");
  if (!shown.IsNone()) {
    release.versionKnown = true;
    release.version = shown.AsText();
  }
  return release;
}

CatalogueRelease ReadCatalogueRelease(const std::string& cataloguePath, const std::string& section) {
  CatalogueRelease release;
  release.version = GetIniValue(cataloguePath, section, "Version");
  release.pin = FilePinText(cataloguePath, GetIniValue(cataloguePath, section, "Program"));
  return release;
}

bool ReleaseDiffers(const InstalledRelease& installed, const CatalogueRelease& offered) {
  if (!installed.versionKnown) return true;
  if (installed.version != offered.version) return true;
  return installed.pinKnown && !EqualNoCase(installed.pin, offered.pin);
}
