// runtime_file.cpp: the decision whether a runtime component is needed.
#include "installer/runtime_file.h"

#include "files/file_helpers.h"
#include "installer/file_version.h"
#include "installer/install_spec.h"
#include "files/file_modified_time.h"

// Decides from the installed copy and the install specification whether to fetch a file, with the
// cheap tests first and the version read last.
bool NeedsRuntimeFile(const std::string& fileName, const std::string& installSpec) {
  if (fileName.empty()) return true;
  InstallSpec spec = ReadInstallSpec(installSpec);
  std::string installed = spec.folder + fileName;
  if (!FileExists(installed)) return true;
  if (spec.fieldCount < 7) return false;
  if (!spec.usable) return true;
  // Equal dates count as current, so a file dated the same as field 5 stays whatever its version.
  if (!(GetFileModifiedTimeLocal(installed) < spec.fileDate)) return false;
  return CompareVersions(spec.version, ReadFileVersion(installed)) == 1;
}

bool ShouldDownloadRuntimeFile(bool noVersionCheck, const std::string& fileName,
                               const std::string& installSpec) {
  return noVersionCheck || NeedsRuntimeFile(fileName, installSpec);
}
