// setup_toolkit_posix.cpp: the setup toolkit in the posix world: groups as folders, shortcuts as text files, registrations and their undoing recorded.
#include "platform/setup_toolkit.h"

#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/posix/posix_toolkit.h"
#include "platform/posix/posix_world.h"

namespace {

// Acts out setup steps on the world's files and in two in-memory lists. Groups become folders
// under the Programs folder, and a shortcut becomes a small text record that ReadWorldShellLink
// can parse back. Registering or unregistering a component runs nothing: it appends an entry to a
// shared list, and only if the file exists and was marked beforehand through SetWorldFileTrusted.
// ResetPosixToolkit empties both lists but leaves folders and shortcuts on disk.
const char kProgramsFolder[] = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\";
const char kLinkHeader[] = "[DARovad shell link]";

// Built on first use and returned by reference, so every caller changes the same set.
std::set<std::string>& TrustedHostPaths() {
  static std::set<std::string> paths;
  return paths;
}

std::vector<WorldRegistration>& Registrations() {
  static std::vector<WorldRegistration> registrations;
  return registrations;
}

bool IsFolder(const std::string& path) {
  // The invalid mark is ruled out first, so that its bits are not taken for a directory flag.
  uint32_t attributes = ReadPathAttributes(path);
  return attributes != kInvalidAttributes && (attributes & kAttrDirectory);
}

bool IsFile(const std::string& path) {
  uint32_t attributes = ReadPathAttributes(path);
  return attributes != kInvalidAttributes && !(attributes & kAttrDirectory);
}

// Makes each missing folder of path (a folder text ending with "\") from the drive on.
bool EnsureFolders(const std::string& path) {
  for (size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1)) {
    std::string part = path.substr(0, slash);
    // The second look accepts a folder that appeared between the first check and the failed
    // attempt to make it.
    if (!IsFolder(part) && !MakeOneFolder(part) && !IsFolder(part)) return false;
  }
  return true;
}

// Gives the group's path with its closing backslash, ready for a file name to be appended, or ""
// on failure.
std::string EnsureGroupFolder(const std::string& groupName) {
  if (!UsableGroupName(groupName)) return "";
  std::string group = StartMenuProgramsFolder() + groupName + "\\";
  return EnsureFolders(group) ? group : "";
}

// The record keeps one field a line, so no field may hold a line break.
bool OneLine(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

bool EndsWithExe(const std::string& path) {
  // Without this check size() - 4 would wrap around for a short path.
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".exe";
}

// The line break in front of the label ties the match to the start of a line, so "Target=" inside
// an argument is not taken for the field. *found is only ever set to false, which lets one flag
// cover several calls; the caller must start it as true. An empty field returns "" and leaves the
// flag alone.
std::string FieldAfter(const std::string& contents, const std::string& label, bool* found) {
  std::string key = "\r\n" + label + "=";
  size_t at = contents.find(key);
  if (at == std::string::npos) {
    *found = false;
    return "";
  }
  at += key.size();
  size_t end = contents.find("\r\n", at);
  if (end == std::string::npos) {
    *found = false;
    return "";
  }
  return contents.substr(at, end - at);
}

}  // namespace

std::string StartMenuProgramsFolder() { return EnsureFolders(kProgramsFolder) ? kProgramsFolder : ""; }

int32_t fCreateShellFolder(const std::string& groupName) {
  return EnsureGroupFolder(groupName).empty() ? 0 : 1;
}

int32_t fCreateShellLink(const std::string& groupName, const std::string& linkName,
                         const std::string& targetPath, const std::string& arguments) {
  // Tested before the group folder is made, so refused arguments leave nothing on disk.
  if (!UsableLinkName(linkName) || targetPath.empty() || !OneLine(targetPath) || !OneLine(arguments))
    return 0;
  std::string group = EnsureGroupFolder(groupName);
  if (group.empty()) return 0;
  size_t slash = targetPath.find_last_of('\\');
  // C:\App\tool.exe gives C:\App; a bare file name gives an empty working folder.
  std::string folder = slash == std::string::npos ? "" : targetPath.substr(0, slash);
  // The last field needs its line break too, because FieldAfter treats an unended field as not
  // found.
  std::string record = std::string(kLinkHeader) + "\r\nTarget=" + targetPath + "\r\nArguments=" + arguments +
                       "\r\nWorkingFolder=" + folder + "\r\n";
  FileOwner file(OpenFileHandle(group + linkName + ".lnk", kCreateTruncated, kShareNone));
  if (!file.IsOpen()) return 0;
  return WriteFileAt(file.get(), 0, record.data(), static_cast<int32_t>(record.size())) ? 1 : 0;
}

bool FileSignatureTrusted(const std::string& path) {
  if (!IsFile(path)) return false;
  // Compared by host path, the form in which SetWorldFileTrusted stores its entries.
  return TrustedHostPaths().count(HostPathOf(path)) > 0;
}

int16_t DLLSelfRegister(const std::string& componentPath) {
  if (!FileSignatureTrusted(componentPath)) return 0;
  Registrations().push_back({componentPath, EndsWithExe(componentPath) ? "/RegServer" : "DllRegisterServer"});
  return 1;
}

int16_t DLLSelfUnregister(const std::string& componentPath) {
  if (!FileSignatureTrusted(componentPath)) return 0;
  Registrations().push_back({componentPath, EndsWithExe(componentPath) ? "/UnregServer" : "DllUnregisterServer"});
  return 1;
}

bool ReadWorldShellLink(const std::string& linkPath, WorldShellLink* link) {
  std::string contents;
  // The array's size counts its NUL, which is not in the file, hence the - 1.
  if (!ReadWholeFile(linkPath, &contents) || contents.compare(0, sizeof kLinkHeader - 1, kLinkHeader) != 0)
    return false;
  bool found = true;
  // Filled apart from *link, so the caller's record stays untouched when a field is missing.
  WorldShellLink read;
  read.target = FieldAfter(contents, "Target", &found);
  read.arguments = FieldAfter(contents, "Arguments", &found);
  read.workingFolder = FieldAfter(contents, "WorkingFolder", &found);
  if (!found) return false;
  *link = read;
  return true;
}

void SetWorldFileTrusted(const std::string& windowsPath, bool trusted) {
  std::string host = HostPathOf(windowsPath);
  if (host.empty()) return;
  if (trusted)
    TrustedHostPaths().insert(host);
  else
    TrustedHostPaths().erase(host);
}

// Returns a copy, which later registrations and resets do not alter.
std::vector<WorldRegistration> WorldRegistrations() { return Registrations(); }

void ResetPosixToolkit() {
  TrustedHostPaths().clear();
  Registrations().clear();
}
