// uninstall_program.cpp: one program removed by its record, inside the bounds the catalogue names, each step logged.
#include "installer/uninstall_program.h"

#include <algorithm>

#include "files/file_helpers.h"
#include "files/read_bounds.h"
#include "files/run_log.h"
#include "installer/install_record.h"
#include "installer/shared_files.h"
#include "installer/uninstall_bounds.h"
#include "installer/uninstall_entry.h"
#include "installer/uninstall_file_removal.h"
#include "installer/uninstall_restart_folders.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "platform/setup_toolkit.h"
#include "registry/registry_key_tree.h"
#include "registry/registry_ops.h"
#include "settings/setup_settings.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"
#include "platform/ui_text.h"

namespace {

// More records than any catalogue has programs: a folder stuffed with files
// must not make the listing unbounded.
const size_t kMostRecords = 4096;

// The section whose record file this is, when the name is one that
// InstallRecordPath gives; "" otherwise.
std::string SectionOfRecordFile(const std::string& installFolder, const std::string& fileName) {
  if (fileName.size() <= 4 || !EqualNoCase(fileName.substr(fileName.size() - 4), ".txt")) return "";
  const std::string stem = fileName.substr(0, fileName.size() - 4);
  const std::string path = InstallRecordFolder(installFolder) + fileName;
  // A name in hex is also a plain name; catalogue sections are printable, so
  // a printable spelling in hex is the section's.
  if (stem.size() % 2 == 1 && (stem[0] == 'x' || stem[0] == 'X')) {
    std::string bytes((stem.size() - 1) / 2, '\0');
    if (ReadHexText(stem.substr(1), reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size()) &&
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7f; }) &&
        EqualNoCase(InstallRecordPath(installFolder, bytes), path))
      return bytes;
  }
  return EqualNoCase(InstallRecordPath(installFolder, stem), path) ? stem : std::string();
}

template <typename T>
void EraseByPath(std::vector<T>* items, const std::string& path) {
  items->erase(std::remove_if(items->begin(), items->end(), [&](const T& item) { return EqualNoCase(item.path, path); }),
               items->end());
}

// Each path once: a record that names a file twice must not count it down twice.
template <typename T>
std::vector<T> OncePerPath(const std::vector<T>& items) {
  std::vector<T> once;
  for (const T& item : items)
    if (std::none_of(once.begin(), once.end(), [&](const T& o) { return EqualNoCase(o.path, item.path); }))
      once.push_back(item);
  return once;
}

// What became of a runtime file in this run, for the values that came with it.
struct RuntimeFate {
  bool noLongerNeeded = false;  // its count reached zero
  bool placedBySetup = false;
};

class Removal {
 public:
  Removal(const std::string& installFolder, const std::string& section, const UninstallChoices& choices)
      : installFolder_(WithTrailingBackslash(installFolder)), section_(section), choices_(choices),
        bounds_(ReadUninstallBounds(installFolder_, section)) {}

  UninstallOutcome Run() {
    const std::string recordPath = InstallRecordPath(installFolder_, section_);
    if (!FileExists(recordPath)) {
      Keep(UiText(IDS_NOT_INSTALLED_NO_RECORD, {section_}));
      return outcome_;
    }
    LogEvent("Removing " + section_ + " by its record " + recordPath);
    bool tooLarge = false;
    if (!ReadInstallRecord(recordPath, &record_, &tooLarge)) {
      Keep(UiText(IDS_RECORD_NOTHING_REMOVED,
                  {tooLarge ? UiText(IDS_RECORD_TOO_LARGE, {recordPath, section_, LargerThanReadText(kMostRecordBytes)})
                            : UiText(IDS_RECORD_UNREADABLE, {section_})}));
      FinishRecord(recordPath);
      return outcome_;
    }
    if (record_.damagedLines > 0)
      Keep(UiText(IDS_RECORD_DAMAGED, {section_, std::to_string(record_.damagedLines)}));
    record_.files = OncePerPath(record_.files);
    record_.runtimeFiles = OncePerPath(record_.runtimeFiles);
    record_.values = OncePerPath(record_.values);
    remaining_ = record_;
    total_ = static_cast<int32_t>(record_.files.size() + record_.runtimeFiles.size() + record_.folders.size() +
                                  record_.values.size()) + 3;

    if (!RemoveFiles() || !RemoveShortcut() || !RemoveRuntimeFiles() || Canceled()) {
      outcome_.canceled = true;
      // What is left stays on record, so that a later run can finish.
      if (!WriteInstallRecord(recordPath, remaining_)) LogEvent("The record " + recordPath + " could not be rewritten");
      LogEvent("Removing " + section_ + " was canceled");
      outcome_.lastProgram = RecordedPrograms(installFolder_).empty();
      return outcome_;
    }
    RemoveFolders();
    RemoveValues();
    RemoveKey();
    FinishRecord(recordPath);
    return outcome_;
  }

 private:
  void Step() {
    ++done_;
    if (choices_.progress) choices_.progress(std::min(done_, total_), total_);
  }

  // Asked between the steps that touch files, and once after them: the
  // folders, values and key that follow are quick, and taken whole.
  bool Canceled() const { return choices_.canceled && choices_.canceled(); }

  void Keep(const std::string& line) {
    outcome_.kept.push_back(line);
    LogEvent(line);
  }

  // False when the user canceled at the file.
  bool Remove(const std::string& path) {
    switch (RemoveInstalledFile(path, choices_.unattended)) {
      case kFileRemoved: LogEvent("Removed " + path); return true;
      case kFileScheduled: outcome_.scheduled.push_back(path); return true;
      case kFileStays: Keep(UiText(IDS_KEPT, {path, UiText(IDS_KEPT_IN_USE)})); return true;
      case kFileCanceled: return false;
    }
    return false;
  }

  bool RemoveFiles() {
    for (const RecordedFile& file : record_.files) {
      if (Canceled()) return false;
      int64_t size = 0;
      int64_t stamp = 0;
      if (!PathInsideAny(file.path, bounds_.folders)) {
        Keep(UiText(IDS_KEPT, {file.path, UiText(IDS_KEPT_OUTSIDE)}));
      } else if (SetupOwnPath(installFolder_, file.path)) {
        Keep(UiText(IDS_KEPT, {file.path, UiText(IDS_KEPT_SETUPS_OWN)}));
      } else if (!ReadFileStamp(file.path, &size, &stamp)) {
        if (ReadPathAttributes(file.path) == kInvalidAttributes) LogEvent(file.path + " was gone already");
        else Keep(UiText(IDS_KEPT, {file.path, UiText(IDS_KEPT_NOT_A_FILE)}));
      } else if (size != file.size || stamp != file.stamp) {
        Keep(UiText(IDS_KEPT, {file.path, UiText(IDS_KEPT_CHANGED)}));
      } else if (!Remove(file.path)) {
        return false;
      }
      EraseByPath(&remaining_.files, file.path);
      Step();
    }
    return true;
  }

  bool RemoveShortcut() {
    if (Canceled()) return false;
    if (!record_.shortcutGroup.empty()) {
      const std::string shown = record_.shortcutGroup + "\\" + record_.shortcutName;
      if (bounds_.groupFolder.empty() || !EqualNoCase(record_.shortcutGroup, SetupSettings.StartMenuGroup) ||
          !UsableLinkName(record_.shortcutName) || !EqualNoCase(record_.shortcutName, bounds_.linkName)) {
        Keep(UiText(IDS_KEPT, {UiText(IDS_KEPT_SHORTCUT, {shown}), UiText(IDS_KEPT_NOT_THE_SHORTCUT)}));
      } else {
        const std::string link = bounds_.groupFolder + record_.shortcutName + ".lnk";
        if (FileExists(link) && !Remove(link)) return false;
        // Only once empty: setup's own shortcut and other programs' stay in it.
        if (record_.madeGroup && RemoveOneFolder(FolderPathOf(bounds_.groupFolder)))
          LogEvent("Removed the group " + bounds_.groupFolder);
      }
      remaining_.shortcutGroup.clear();
      remaining_.shortcutName.clear();
    }
    Step();
    return true;
  }

  bool RemoveRuntimeFiles() {
    for (const RecordedRuntimeFile& file : record_.runtimeFiles) {
      if (Canceled()) return false;
      RuntimeFate fate;
      if (!RemoveRuntimeFile(file, &fate)) return false;
      EraseByPath(&remaining_.runtimeFiles, file.path);
      Step();
      // Its values are settled with it, so a run canceled later never leaves
      // them without the file that decides them.
      for (const RecordedValue& value : record_.values)
        if (EqualNoCase(value.runtimePath, file.path)) RemoveValue(value, &fate);
    }
    return true;
  }

  // The count goes down by one; the last program that needs a file takes it
  // with it only when setup put it where no file stood. A record cannot vouch
  // for that: setup's own mark in the registry does.
  bool RemoveRuntimeFile(const RecordedRuntimeFile& file, RuntimeFate* fate) {
    if (!PathInsideAny(file.path, bounds_.folders)) {
      Keep(UiText(IDS_KEPT, {file.path, UiText(IDS_KEPT_OUTSIDE)}));
      return true;
    }
    if (SetupOwnPath(installFolder_, file.path)) {
      Keep(UiText(IDS_KEPT, {file.path, UiText(IDS_KEPT_SETUPS_OWN)}));
      return true;
    }
    if (FolderExists(file.path)) {
      Keep(UiText(IDS_KEPT, {file.path, UiText(IDS_KEPT_NOT_A_FILE)}));
      return true;
    }
    const int32_t count = DropSharedFileUse(file.path);
    if (count < 0) {
      Keep(UiText(IDS_KEPT, {file.path, UiText(IDS_KEPT_NO_COUNT)}));
      return true;
    }
    if (count > 0) {
      LogEvent("Kept " + file.path + ": " + std::to_string(count) + " other program(s) need it");
      return true;
    }
    fate->noLongerNeeded = true;
    fate->placedBySetup = PlacedBySetup(file.path);
    if (!fate->placedBySetup) {
      ForgetSharedFile(file.path);
      LogEvent("Kept " + file.path + ": it was there before setup");
      return true;
    }
    const bool unregistered =
        file.selfRegistered && FileExists(file.path) && DLLSelfUnregister(LongPathName(file.path)) != 0;
    if (unregistered) LogEvent("Unregistered " + file.path);
    if (!Remove(file.path)) {
      // Canceled: the program keeps the file as it was, counted and registered.
      AddSharedFileUse(file.path);
      if (unregistered) DLLSelfRegister(LongPathName(file.path));
      return false;
    }
    ForgetSharedFile(file.path);
    ForgetPlacedBySetup(file.path);
    return true;
  }

  void RemoveFolders() {
    std::vector<std::string> folders = record_.folders;
    // Deepest first, whatever order the record holds them in.
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
      return WithTrailingBackslash(a).size() > WithTrailingBackslash(b).size();
    });
    for (const std::string& folder : folders) {
      const std::string path = FolderPathOf(folder);
      if (!PathInsideAny(folder, bounds_.folders)) Keep(UiText(IDS_KEPT, {UiText(IDS_KEPT_FOLDER, {folder}), UiText(IDS_KEPT_OUTSIDE)}));
      else if (RemoveOneFolder(path)) LogEvent("Removed folder " + folder);
      else if (FolderExists(path) && !ScheduleFolderEmptiedByRestart(folder, std::string(), &outcome_))
        LogEvent("Kept folder " + folder + ": it is not empty");
      Step();
    }
  }

  bool NamedValue(const std::string& path) const {
    for (const std::string& named : bounds_.valuePaths)
      if (EqualNoCase(TrimBlanks(named), TrimBlanks(path))) return true;
    return false;
  }

  // The values left once the runtime files have settled theirs: those that
  // came with no runtime file, and any that name a file the record does not hold.
  void RemoveValues() {
    const std::vector<RecordedValue> left = remaining_.values;
    for (const RecordedValue& value : left) RemoveValue(value, nullptr);
  }

  // A value that came with a shared runtime file serves every program that
  // needs the file, so it goes with the file's last use, whoever set it first,
  // as long as setup put the file there or this install made the value.
  void RemoveValue(const RecordedValue& value, const RuntimeFate* fate) {
    const bool withFile = !value.runtimePath.empty();
    const bool ours = !value.existedBefore || (fate != nullptr && fate->placedBySetup);
    const bool due = !withFile || (fate != nullptr && fate->noLongerNeeded);
    if (!ours) {
      LogEvent("Kept registry value " + value.path + ": it was there before the install");
    } else if (!due) {
      LogEvent("Kept registry value " + value.path + ": its runtime file is still needed");
    } else if (!NamedValue(value.path)) {
      Keep(UiText(IDS_KEPT, {UiText(IDS_KEPT_REGISTRY_VALUE, {value.path}), UiText(IDS_KEPT_NOT_THE_VALUE)}));
    } else {
      DeleteRegValue(value.path);
      LogEvent("Removed registry value " + value.path);
    }
    EraseByPath(&remaining_.values, value.path);
    Step();
  }

  void RemoveKey() {
    Step();
    if (record_.newRegKey.empty()) return;
    if (record_.regKeyExisted) {
      LogEvent("Kept registry key " + record_.newRegKey + ": it was there before the install");
    } else if (!SameRegistryKey(record_.newRegKey, bounds_.newRegKey)) {
      Keep(UiText(IDS_KEPT, {UiText(IDS_KEPT_REGISTRY_KEY, {record_.newRegKey}), UiText(IDS_KEPT_NOT_THE_KEY)}));
    } else if (DeleteRegKeyTree(bounds_.newRegKey)) {
      LogEvent("Removed registry key " + bounds_.newRegKey);
    } else {
      Keep(UiText(IDS_KEPT, {UiText(IDS_KEPT_REGISTRY_KEY, {bounds_.newRegKey}), UiText(IDS_KEPT_NOT_REMOVED)}));
    }
  }

  void FinishRecord(const std::string& recordPath) {
    if (DeleteOneFile(recordPath)) LogEvent("Removed the record " + recordPath);
    else Keep(UiText(IDS_KEPT, {UiText(IDS_KEPT_RECORD, {recordPath}), UiText(IDS_KEPT_NOT_REMOVED)}));
    const std::string entry = UninstallEntryKey(section_);
    if (RegKeyExists(entry)) {
      DeleteRegKey(entry);
      LogEvent("Removed the uninstall entry " + entry);
    }
    outcome_.lastProgram = RecordedPrograms(installFolder_).empty();
    Step();
  }

  const std::string installFolder_;
  const std::string section_;
  const UninstallChoices& choices_;
  const UninstallBounds bounds_;
  InstallRecord record_;
  InstallRecord remaining_;
  UninstallOutcome outcome_;
  int32_t done_ = 0;
  int32_t total_ = 1;
};

}  // namespace

bool ProgramRecorded(const std::string& installFolder, const std::string& section) {
  return FileExists(InstallRecordPath(installFolder, section));
}

std::vector<std::string> RecordedPrograms(const std::string& installFolder) {
  std::vector<std::string> sections;
  for (const std::string& name : PlatformListFiles(InstallRecordFolder(installFolder), kMostRecords)) {
    const std::string section = SectionOfRecordFile(installFolder, name);
    if (!section.empty()) sections.push_back(section);
  }
  std::sort(sections.begin(), sections.end());
  return sections;
}

UninstallOutcome UninstallProgram(const std::string& installFolder, const std::string& section,
                                  const UninstallChoices& choices) {
  return Removal(installFolder, section, choices).Run();
}
