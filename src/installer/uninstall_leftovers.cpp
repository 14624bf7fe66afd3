// uninstall_leftovers.cpp: setup's own files, cache and registry values removed after the last program has gone.
#include "installer/uninstall_program.h"

#include <algorithm>

#include "catalogue/ini_value.h"
#include "catalogue/profile_cache.h"
#include "files/file_helpers.h"
#include "files/run_log.h"
#include "installer/install_record.h"
#include "installer/program_runtime_entries.h"
#include "installer/uninstall_bounds.h"
#include "installer/uninstall_restart_folders.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "platform/own_module.h"
#include "platform/setup_toolkit.h"
#include "registry/registry_key_tree.h"
#include "registry/registry_ops.h"
#include "settings/setup_settings.h"
#include "text/leading_number.h"
#include "text/text_helpers.h"
#include "transfer/cache_path.h"
#include "transfer/url_text.h"
#include "platform/ui_text.h"

namespace {

bool IsProgramKey(const std::string& key, int32_t count) {
  if (key.size() < 8 || !EqualNoCase(key.substr(0, 7), "program")) return false;
  const std::string digits = key.substr(7);
  if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return false;
  if (!AllDigits(digits)) return false;
  return std::stoll(digits) < count;
}

// The names the catalogue's files are kept under in the cache, as the
// download asks for them: the local name and the URL's path, for each program
// and each runtime entry. Only keys the catalogue holds are visited.
std::vector<std::string> CachedNames(const std::string& catalogue) {
  std::vector<std::string> names;
  ProfilePin pin(catalogue);
  const ProfileText* profile = CurrentProfileOf(catalogue);
  if (profile == nullptr) return names;
  const ProfileSection* main = FindProfileSection(*profile, "Main");
  if (main == nullptr) return names;
  const std::string host = GetIniValue(catalogue, "Main", "Host");
  const int32_t count = LeadingWholeNumber(GetIniValue(catalogue, "Main", "Count"));
  std::vector<std::string> sections;
  // Count only filters the keys found here, so a huge Count in a damaged catalogue does not
  // lengthen the loop.
  for (const ProfileEntry& entry : EntriesOf(*profile, *main)) {
    const std::string key(entry.key);
    if (IsProgramKey(key, count)) sections.push_back(GetIniValue(catalogue, "Main", key));
  }
  for (const std::string& section : sections) {
    const std::string program = GetIniValue(catalogue, section, "Program");
    names.push_back(UrlPathPart(host + program));
    names.push_back(GetIniValue(catalogue, section, "ProgramRealName", program));
    for (const ProgramRuntimeEntry& entry : ReadProgramRuntimeEntries(catalogue, section)) {
      names.push_back(UrlPathPart(host + entry.path));
      names.push_back(entry.localName);
    }
  }
  return names;
}

class Leftovers {
 public:
  Leftovers(const std::string& installFolder, const std::string& runningCopy, UninstallOutcome* outcome)
      : installFolder_(WithTrailingBackslash(installFolder)), runningCopy_(runningCopy), outcome_(outcome) {}

  void Run() {
    RemoveSetupShortcut();
    RemoveCache();
    RemoveFolder(InstallRecordFolder(installFolder_), true);
    RemoveSetupCopies();
    RemoveRegistryValues();
    RemoveInstallFolder();
  }

 private:
  void Keep(const std::string& line) {
    outcome_->kept.push_back(line);
    LogEvent(line);
  }

  void RemoveFile(const std::string& path) {
    if (!FileExists(path)) return;
    if (DeleteOneFile(path)) LogEvent("Removed " + path);
    else Keep(UiText(IDS_KEPT, {path, UiText(IDS_KEPT_NOT_REMOVED)}));
  }

  // The folder goes only when empty; reportWhenKept when what is left in it is worth a word.
  void RemoveFolder(const std::string& folder, bool reportWhenKept) {
    const std::string path = FolderPathOf(folder);
    if (!FolderExists(path)) return;
    if (RemoveOneFolder(path)) LogEvent("Removed folder " + folder);
    else if (reportWhenKept) Keep(UiText(IDS_KEPT, {UiText(IDS_KEPT_FOLDER, {folder}), UiText(IDS_KEPT_HOLDS_FILES)}));
  }

  void RemoveSetupShortcut() {
    const std::string programs = StartMenuProgramsFolder();
    // Without a Start-menu folder the path built below would start at the group's name and be a
    // relative one.
    if (programs.empty() || !UsableGroupName(SetupSettings.StartMenuGroup)) return;
    const std::string group = programs + SetupSettings.StartMenuGroup + "\\";
    RemoveFile(group + "Setup wizard.lnk");
    RemoveFolder(group, false);
  }

  void RemoveCache() {
    const std::string download = installFolder_ + "download\\";
    const std::string catalogue = CatalogueCopyPath(installFolder_);
    std::vector<std::string> folders;
    // The whole list is built before the first deletion, while the catalogue is still there to be
    // read.
    for (const std::string& name : CachedNames(catalogue)) {
      if (name.empty()) continue;
      const std::string path = CachePathIn(installFolder_, WithLeadingSlash(name));
      // The mapping refuses a way out for a name with a leading slash; the
      // test against the folder holds whatever it gave.
      if (path.empty() || !PathInsideFolder(path, download) || EqualNoCase(path, catalogue)) continue;
      RemoveFile(path);
      for (std::string folder = DirectoryPart(path); folder.size() > download.size();
           folder = DirectoryPart(folder.substr(0, folder.size() - 1)))
        folders.push_back(folder);
    }
    RemoveFile(catalogue);
    RemoveFile(catalogue + ".sig");
    // A subfolder's path is longer than its parent's, so sorting by length empties parents of
    // their subfolders first. Repeats are harmless, as RemoveFolder skips a folder that has gone.
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : folders) RemoveFolder(folder, false);
    RemoveFolder(download, true);
  }

  void RemoveSetupCopies() {
    // Looks under the fixed name and the name this program runs under, adding the second only when
    // it differs by more than case.
    std::vector<std::string> names = {"DARovad.exe"};
    const std::string own = FileNamePart(OwnModulePath());
    if (!own.empty() && !EqualNoCase(own, names[0])) names.push_back(own);
    for (const std::string& name : names) {
      const std::string path = installFolder_ + name;
      // The running copy cannot go while it runs; the caller sees to it once it has ended.
      if (!EqualNoCase(path, runningCopy_)) RemoveFile(path);
    }
  }

  void RemoveRegistryValues() {
    const std::string root = SetupSettings.MachineRegistryRoot;
    if (root.empty()) return;
    if (!GetRegValue(root + "InstallPath").IsNone()) {
      DeleteRegValue(root + "InstallPath");
      LogEvent("Removed registry value " + root + "InstallPath");
    }
    // The subkey is tried before the root, which goes only once it is empty itself.
    const std::string placed = root + "Placed runtime files\\";
    if (RegKeyExists(placed) && RegKeyEmpty(placed)) DeleteRegKey(placed);
    if (RegKeyExists(root) && RegKeyEmpty(root)) {
      DeleteRegKey(root);
      LogEvent("Removed registry key " + root);
    }
  }

  void RemoveInstallFolder() {
    const std::string path = FolderPathOf(installFolder_);
    if (!FolderExists(path)) return;
    if (RemoveOneFolder(path)) {
      LogEvent("Removed folder " + installFolder_);
      return;
    }
    // The running copy alone does not count: it goes, and the folder with it, once it has ended.
    std::vector<std::string> files = PlatformListFiles(installFolder_, 2);
    const bool onlyRunningCopy = PlatformListSubfolders(installFolder_, 1).empty() && files.size() == 1 &&
                                 EqualNoCase(installFolder_ + files[0], runningCopy_);
    if (onlyRunningCopy || ScheduleFolderEmptiedByRestart(installFolder_, runningCopy_, outcome_)) return;
    Keep(UiText(IDS_KEPT, {UiText(IDS_KEPT_FOLDER, {installFolder_}), UiText(IDS_KEPT_HOLDS_OTHER_FILES)}));
  }

  const std::string installFolder_;
  const std::string runningCopy_;
  UninstallOutcome* outcome_;
};

}  // namespace

void RemoveSetupLeftovers(const std::string& installFolder, const std::string& runningCopy,
                          UninstallOutcome* outcome) {
  // Takes the kept lines when the caller passes no outcome, and outlives the Leftovers object that
  // points to it.
  UninstallOutcome ignored;
  Leftovers(installFolder, runningCopy, outcome != nullptr ? outcome : &ignored).Run();
}
