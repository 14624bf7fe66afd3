// uninstall_bounds.cpp: reading from the catalogue copy what a program's uninstall may touch, and the tests of a path against it.
#include "installer/uninstall_bounds.h"

#include "catalogue/ini_value.h"
#include "files/file_helpers.h"
#include "installer/install_record.h"
#include "installer/install_spec.h"
#include "installer/path_macros.h"
#include "installer/program_runtime_entries.h"
#include "platform/own_module.h"
#include "platform/setup_toolkit.h"
#include "settings/setup_settings.h"
#include "text/text_helpers.h"

namespace {

// Gathers from the catalogue copy what an uninstall may touch, and tests paths against it.
// ReadUninstallBounds starts with the install folder and the group, and adds the rest only when
// the section has a Name. Its folders pass through AddFolder, which drops relative texts and
// repeats. The tests ignore case and add trailing backslashes before comparing, so callers may
// pass folders with or without one.
void AddFolder(std::vector<std::string>* folders, const std::string& folder) {
  // Only an absolute folder bounds anything; a text that is none names nothing.
  const bool drive = folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\';
  const bool share = folder.size() > 2 && folder[0] == '\\' && folder[1] == '\\';
  if (!drive && !share) return;
  const std::string withSlash = WithTrailingBackslash(folder);
  for (const std::string& known : *folders)
    if (EqualNoCase(known, withSlash)) return;
  folders->push_back(withSlash);
}

}  // namespace

std::string CatalogueCopyPath(const std::string& installFolder) {
  return WithTrailingBackslash(installFolder) + "download\\programlist.ini";
}

UninstallBounds ReadUninstallBounds(const std::string& installFolder, const std::string& section) {
  UninstallBounds bounds;
  AddFolder(&bounds.folders, installFolder);
  const std::string programs = StartMenuProgramsFolder();
  // Without a Programs folder the group path would be relative, so groupFolder then stays empty.
  if (!programs.empty() && UsableGroupName(SetupSettings.StartMenuGroup))
    bounds.groupFolder = programs + SetupSettings.StartMenuGroup + "\\";

  const std::string catalogue = CatalogueCopyPath(installFolder);
  // The catalogue's absence and an empty section read alike: no Name.
  const std::string name = GetIniValue(catalogue, section, "Name");
  // The link name, key and value paths stay empty here, and SameRegistryKey matches no empty key.
  if (section.empty() || name.empty()) return bounds;
  bounds.linkName = GetIniValue(catalogue, section, "LinkName", name);
  // InstallTo is expanded first because AddFolder takes only drive and share paths.
  AddFolder(&bounds.folders,
            ExpandPathMacros(GetIniValue(catalogue, section, "InstallTo", ExpandPathMacros("$(AppPath)"))));
  const std::string newKey = GetIniValue(catalogue, section, "NewRegKey");
  if (!newKey.empty()) bounds.newRegKey = WithTrailingBackslash(newKey);
  for (const ProgramRuntimeEntry& entry : ReadProgramRuntimeEntries(catalogue, section)) {
    AddFolder(&bounds.folders, ReadInstallSpec(entry.installSpec).folder);
    // A SetValue of "HKEY_X\A\B|5" gives "HKEY_X\A\B"; a blank path is dropped.
    const std::string valuePath = entry.setValue.substr(0, entry.setValue.find('|'));
    if (!TrimBlanks(valuePath).empty()) bounds.valuePaths.push_back(TrimBlanks(valuePath));
  }
  return bounds;
}

bool SetupOwnPath(const std::string& installFolder, const std::string& path) {
  const std::string folder = WithTrailingBackslash(installFolder);
  if (PathInsideFolder(path, folder + "download\\") || PathInsideFolder(path, InstallRecordFolder(folder)))
    return true;
  // Only a file directly in the install folder is tested by name, so a DARovad.exe in a subfolder
  // is not counted as setup's own.
  if (!EqualNoCase(DirectoryPart(path), folder)) return false;
  const std::string name = FileNamePart(path);
  return EqualNoCase(name, "DARovad.exe") || EqualNoCase(name, FileNamePart(OwnModulePath()));
}

bool PathInsideFolder(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  // The path gets a backslash too, so the folder itself counts as inside: "C:\a" becomes "c:\a\"
  // and matches the prefix "c:\a\".
  const std::string whole = LowerCase(WithTrailingBackslash(path));
  const std::string prefix = LowerCase(WithTrailingBackslash(folder));
  return whole.compare(0, prefix.size(), prefix) == 0;
}

bool PathInsideAny(const std::string& path, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders)
    if (PathInsideFolder(path, folder)) return true;
  return false;
}

bool SameRegistryKey(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && EqualNoCase(WithTrailingBackslash(a), WithTrailingBackslash(b));
}

// Stopping at three characters keeps "C:\" whole, while "C:\a\\" loses both backslashes.
std::string FolderPathOf(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}
