// runtime_install.h: installing a downloaded runtime component's archive by its install specification.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "installer/install_record.h"

// What installing one runtime archive did, for the records of the programs
// that need it.
struct RuntimeInstallResult {
  bool delivered = false;  // the archive was there to install
  // Every file that stands at the entry's place now, with what the install
  // found and did there; a file it failed to write where none stood is left out.
  std::vector<RecordedRuntimeFile> files;
  std::vector<std::string> madeFolders;  // parents before children
  // The SetValue's value; runtimePath is the first entry's file with three or
  // more fields, else "".
  std::vector<RecordedValue> values;
};

// Writes setValueText's registry value (when not empty), then installs the
// archive into the install specification's folder. With at most two fields the whole
// archive goes in like a program archive, without shortcut or registration.
// With three or more only its first entry is handled: written when no file
// stands there; an existing file is replaced only when it is older than the
// entry, fields 5 and 6 give the entry's date and size, and field 7's version
// is greater than the installed one (never on an unusable size or version).
// A file entry is then self-registered when field 2 asks for it, written in
// this run or not. A missing archive does nothing; failures are silent except
// for the extraction's own boxes. Given meanwhile, a whole archive's walk calls
// it while its writers write (WalkZipEntries); a first entry's install has no
// writers to overlap and never calls it.
RuntimeInstallResult InstallRuntimeFile(const std::string& archivePath, const std::string& installSpec,
                                        const std::string& setValueText,
                                        const std::function<void()>& meanwhile = nullptr);
