// install_spec.h: the "|"-separated install specification of a runtime file entry, read into a record.
#pragma once
#include <cstdint>
#include <string>
#include "installer/file_version.h"
#include "files/date_time.h"

// Fields that do not exist keep false, 0, a zero date-time and version 0.0.0.0.
struct InstallSpec {
  int fieldCount = 0;         // 0 for an empty text, at most 7
  std::string folder;         // field 1 expanded, ending with a backslash
  bool selfRegister = false;  // field 2 is "yes" (any case)
  bool flag = false;          // field 3, read like field 2, without effect
  bool noPrompt = false;      // field 4: skip an old file in use without asking
  DateTime fileDate = 0;      // field 5, the entry's local date-time
  int32_t fileSize = 0;       // field 6, the entry's size in bytes
  FixedFileInfo version;      // field 7
  // False when field 6 or 7 exists but is no whole number or no four 16-bit
  // integers: such an entry cannot be shown to be current, so it is always
  // downloaded and never replaces an installed file.
  bool usable = true;
};

// Splits at every "|", trims each field of spaces and reads the first seven.
// The folder of an empty field 1 (or of an empty text) is the application
// folder; a relative text lies under it.
InstallSpec ReadInstallSpec(const std::string& text);
