// install_run_record.cpp: an installed program's record drawn from the run, joined with its earlier record, counted and written.
#include "installer/install_run_record.h"

#include <algorithm>

#include "files/file_helpers.h"
#include "files/run_log.h"
#include "installer/install_spec.h"
#include "installer/shared_files.h"
#include "installer/uninstall_entry.h"
#include "settings/setup_settings.h"
#include "text/text_helpers.h"

namespace {

std::string LongFolder(const std::string& folder) {
  return folder.empty() ? folder : WithTrailingBackslash(LongPathName(folder));
}

RecordedRuntimeFile* FindRuntimeFile(InstallRecord* record, const std::string& path) {
  for (RecordedRuntimeFile& file : record->runtimeFiles)
    if (EqualNoCase(file.path, path)) return &file;
  return nullptr;
}

// A file two of the program's entries name is one file of its record.
void AddRuntimeFile(InstallRecord* record, const RecordedRuntimeFile& file) {
  RecordedRuntimeFile* known = FindRuntimeFile(record, file.path);
  if (known == nullptr) {
    record->runtimeFiles.push_back(file);
    return;
  }
  if (known->outcome == kRuntimeCurrent) known->outcome = file.outcome;
  known->existedBefore = known->existedBefore && file.existedBefore;
  known->selfRegistered = known->selfRegistered || file.selfRegistered;
}

void AddFolder(InstallRecord* record, const std::string& folder) {
  bool known = std::any_of(record->folders.begin(), record->folders.end(),
                           [&](const std::string& k) { return EqualNoCase(k, folder); });
  if (!known) record->folders.push_back(folder);
}

void AddValue(InstallRecord* record, const RecordedValue& value) {
  bool known = std::any_of(record->values.begin(), record->values.end(),
                           [&](const RecordedValue& k) { return EqualNoCase(k.path, value.path); });
  if (!known) record->values.push_back(value);
}

}  // namespace

void InstallRunRecord::StartRun(bool groupExisted) {
  groupExisted_ = groupExisted;
  runtime_.clear();
}

void InstallRunRecord::NoteRuntimeInstall(const std::string& urlKey, const RuntimeInstallResult& result) {
  if (result.delivered) runtime_[urlKey] = result;
}

InstallRecord InstallRunRecord::FreshRecord(const ProgramInstallFacts& facts) const {
  InstallRecord record;
  record.section = facts.section;
  record.name = facts.name;
  if (facts.catalogueRelease) {
    record.releaseKnown = true;
    record.version = facts.version;
    record.pin = facts.pin;
  }
  record.folder = facts.archive.folder.empty() ? LongFolder(facts.folder) : facts.archive.folder;
  for (const std::string& folder : facts.archive.madeFolders) AddFolder(&record, folder);
  for (const ArchiveFile& file : facts.archive.files)
    if (file.written) record.files.push_back(RecordedFile{file.path, file.size, file.stamp});
  if (facts.archive.madeShortcut && !facts.linkName.empty()) {
    record.shortcutGroup = SetupSettings.StartMenuGroup;
    record.shortcutName = facts.linkName;
    record.madeGroup = !groupExisted_ || !facts.archive.groupExisted;
  }
  record.newRegKey = facts.newRegKey;
  record.regKeyExisted = facts.regKeyExisted;

  for (const NeededRuntimeEntry& entry : facts.runtimeEntries) {
    // The file the catalogue names for the entry, where it says it goes.
    std::string named;
    if (!entry.dllName.empty()) named = LongFolder(ReadInstallSpec(entry.installSpec).folder) + entry.dllName;
    auto found = runtime_.find(entry.urlKey);
    if (found == runtime_.end()) {
      // Not fetched in this run: found current, or its download failed. What
      // stands there is what the program uses.
      if (!named.empty() && FileExists(named)) {
        RecordedRuntimeFile file;
        file.path = named;
        AddRuntimeFile(&record, file);
      }
      continue;
    }
    const RuntimeInstallResult& result = found->second;
    for (const std::string& folder : result.madeFolders) AddFolder(&record, folder);
    for (const RecordedRuntimeFile& file : result.files) AddRuntimeFile(&record, file);
    for (RecordedValue value : result.values) {
      // A whole archive's value goes with the file the catalogue names, when the archive put it there.
      if (value.runtimePath.empty() && !named.empty() && FindRuntimeFile(&record, named) != nullptr)
        value.runtimePath = FindRuntimeFile(&record, named)->path;
      AddValue(&record, value);
    }
  }
  return record;
}

ComposedRecord InstallRunRecord::ComposeRecord(const ProgramInstallFacts& facts,
                                               const std::vector<std::string>& removed) const {
  ComposedRecord composed;
  const InstallRecord fresh = FreshRecord(facts);
  composed.path = InstallRecordPath(facts.installFolder, facts.section);
  InstallRecord& record = composed.record;
  const bool known = ReadInstallRecord(composed.path, &record);
  if (!known) record = InstallRecord();
  // Counted once per program: only a file its record did not hold yet.
  for (const RecordedRuntimeFile& file : fresh.runtimeFiles)
    if (FindRuntimeFile(&record, file.path) == nullptr) composed.newShared.push_back(file.path);
  if (known) {
    MergeInstallRecord(&record, fresh);
  } else {
    record = fresh;
  }
  record.section = facts.section;
  // Without the line the uninstall entry's DisplayVersion, the catalogue's,
  // would stand for a release that a stand-in copy did not bring.
  record.releaseKnown = true;
  // The old release's files that this release took away leave the record with them.
  std::vector<RecordedFile> files;
  for (const RecordedFile& file : record.files) {
    bool gone = false;
    for (const std::string& path : removed) gone = gone || EqualNoCase(path, file.path);
    if (!gone) files.push_back(file);
  }
  record.files.swap(files);
  return composed;
}

InstallRecord InstallRunRecord::FinishRecord(const ProgramInstallFacts& facts, const ComposedRecord& composed) {
  const InstallRecord& record = composed.record;
  const InstallRecord fresh = FreshRecord(facts);
  LogEvent("Recorded " + facts.section + " in " + composed.path);
  const std::vector<int32_t> counts = AddSharedFileUses(composed.newShared);
  for (size_t i = 0; i < counts.size(); ++i)
    LogEvent("Shared file " + composed.newShared[i] + " counted " + std::to_string(counts[i]));
  std::vector<std::string> placed;
  for (const RecordedRuntimeFile& file : fresh.runtimeFiles)
    if (file.outcome == kRuntimeInstalled && !file.existedBefore) placed.push_back(file.path);
  MarkPlacedBySetup(placed);
  WriteUninstallEntry(EntryFacts(facts, record));
  LogEvent("Uninstall entry " + UninstallEntryKey(facts.section));
  return record;
}

UninstallEntryFacts InstallRunRecord::EntryFacts(const ProgramInstallFacts& facts, const InstallRecord& record) {
  UninstallEntryFacts entry;
  entry.section = facts.section;
  entry.name = record.name;
  entry.version = facts.version;
  entry.installLocation = record.folder;
  // The executable this archive brought, else the one an earlier install of the program left there.
  std::string executable = facts.archive.executable;
  if (executable.empty() && !facts.executableName.empty()) executable = record.folder + facts.executableName;
  entry.displayIcon = FileExists(executable) ? executable : std::string();
  entry.setupCopy = facts.setupCopy;
  for (const RecordedFile& file : record.files) entry.writtenBytes += file.size;
  return entry;
}
