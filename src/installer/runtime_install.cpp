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
#include "registry/registry_ops.h"
#include "files/file_modified_time.h"

namespace {

// The checks an installed file must all fail to stay: older by date, and the
// install specification names exactly this entry with a greater version.
bool ReplacesInstalledFile(const InstallSpec& spec, const ZipEntry& entry) {
  if (!spec.usable) return false;
  if (DateTimeSeconds(GetFileModifiedTimeLocal(entry.outputPath)) >= DateTimeSeconds(entry.date)) return false;
  if (DateTimeSeconds(spec.fileDate) != DateTimeSeconds(entry.date)) return false;
  if (spec.fileSize < 0 || static_cast<uint64_t>(spec.fileSize) != entry.info.uncompressed_size) return false;
  return CompareVersions(spec.version, ReadFileVersion(entry.outputPath)) == 1;
}

// The value's path and whether it held something, read before it is written.
RecordedValue ValueBeforeWrite(const std::string& setValueText) {
  RecordedValue value;
  value.path = setValueText.substr(0, setValueText.find('|'));
  value.existedBefore = !GetRegValue(value.path).IsNone();
  return value;
}

void TakeWholeArchive(const ArchiveInstall& did, RuntimeInstallResult* result) {
  result->madeFolders = did.madeFolders;
  for (const ArchiveFile& file : did.files) {
    RecordedRuntimeFile recorded;
    recorded.path = file.path;
    recorded.existedBefore = file.existedBefore;
    recorded.outcome = !file.written ? kRuntimeCurrent : file.existedBefore ? kRuntimeReplaced : kRuntimeInstalled;
    result->files.push_back(recorded);
  }
}

}  // namespace

RuntimeInstallResult InstallRuntimeFile(const std::string& archivePath, const std::string& installSpec,
                                        const std::string& setValueText, const std::function<void()>& meanwhile) {
  RuntimeInstallResult result;
  if (!FileExists(archivePath)) return result;
  result.delivered = true;
  const InstallSpec spec = ReadInstallSpec(installSpec);
  if (!setValueText.empty()) {
    result.values.push_back(ValueBeforeWrite(setValueText));
    WriteSetValue(setValueText);
  }
  if (spec.fieldCount <= 2) {
    ArchiveInstall did;
    did.askExisted = true;
    did.meanwhile = meanwhile;
    InstallProgramArchive(archivePath, spec.folder, "", "", false, &did);
    TakeWholeArchive(did, &result);
    return result;
  }
  WalkZipEntries(
      archivePath, spec.folder, true,
      [&](unzFile archive, const ZipEntry& entry, const std::string& destination) {
        if (entry.isFolder) return;
        RecordedRuntimeFile file;
        file.path = entry.outputPath;
        // The replace case leaves the old file's removal to the extraction, which
        // does it only once the new copy is whole, honouring the no-prompt flag.
        file.existedBefore = FileExists(entry.outputPath);
        if (!file.existedBefore || ReplacesInstalledFile(spec, entry)) {
          bool written = ExtractCurrentEntry(archive, entry.info, entry.name, destination, spec.noPrompt);
          LogEvent(std::string("Runtime file ") + entry.outputPath +
                   (!written ? ": not written" : file.existedBefore ? ": replaced" : ": installed"));
          if (written) file.outcome = file.existedBefore ? kRuntimeReplaced : kRuntimeInstalled;
        } else {
          LogEvent(std::string("Runtime file ") + entry.outputPath + ": left as current");
        }
        if (spec.selfRegister) file.selfRegistered = DLLSelfRegister(LongPathName(entry.outputPath)) != 0;
        if (file.existedBefore || file.outcome == kRuntimeInstalled) result.files.push_back(file);
      },
      &result.madeFolders);
  for (RecordedValue& value : result.values)
    if (!result.files.empty()) value.runtimePath = result.files.front().path;
  return result;
}
