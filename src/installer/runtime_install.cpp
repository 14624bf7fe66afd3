// runtime_install.cpp: a runtime archive written whole or by its first entry, with the checks before a replacement.
#include "installer/runtime_install.h"

#include "files/file_helpers.h"
#include "files/run_log.h"
#include "installer/file_version.h"
#include "installer/install_spec.h"
#include "installer/program_archive.h"
#include "installer/set_value.h"
#include "installer/zip_entry_walk.h"
#include "installer/zip_extract_entry.h"
#include "platform/setup_toolkit.h"
#include "files/file_modified_time.h"

namespace {

// The checks an installed file must all fail to stay: older by date, and the
// specification names exactly this entry with a greater version.
bool ReplacesInstalledFile(const InstallSpec& spec, const ZipEntry& entry) {
  if (!spec.usable) return false;
  if (DateTimeSeconds(GetFileModifiedTimeLocal(entry.outputPath)) >= DateTimeSeconds(entry.date)) return false;
  if (DateTimeSeconds(spec.fileDate) != DateTimeSeconds(entry.date)) return false;
  if (spec.fileSize < 0 || static_cast<uint64_t>(spec.fileSize) != entry.info.uncompressed_size) return false;
  return CompareVersions(spec.version, ReadFileVersion(entry.outputPath)) == 1;
}

}  // namespace

void InstallRuntimeFile(const std::string& archivePath, const std::string& installSpec,
                        const std::string& setValueText) {
  if (!FileExists(archivePath)) return;
  const InstallSpec spec = ReadInstallSpec(installSpec);
  if (!setValueText.empty()) WriteSetValue(setValueText);
  if (spec.fieldCount <= 2) {
    InstallProgramArchive(archivePath, spec.folder, "", "", false);
    return;
  }
  WalkZipEntries(archivePath, spec.folder, true, [&](unzFile archive, const ZipEntry& entry, const std::string& destination) {
    if (entry.isFolder) return;
    // The replace case leaves the old file's removal to the extraction, which
    // does it only once the new copy is whole, honouring the no-prompt flag.
    bool existed = FileExists(entry.outputPath);
    if (!existed || ReplacesInstalledFile(spec, entry)) {
      bool written = ExtractCurrentEntry(archive, entry.info, entry.name, destination, spec.noPrompt);
      LogEvent(std::string("Runtime file ") + entry.outputPath +
               (!written ? ": not written" : existed ? ": replaced" : ": installed"));
    } else {
      LogEvent(std::string("Runtime file ") + entry.outputPath + ": left as current");
    }
    if (spec.selfRegister) DLLSelfRegister(LongPathName(entry.outputPath));
  });
}
