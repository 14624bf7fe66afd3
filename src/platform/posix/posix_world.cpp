// posix_world.cpp: the Windows-shaped world of native builds: its root, path mapping and settings.
#include "platform/posix/posix_world.h"

#include <dirent.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/own_module.h"
#include "platform/posix/posix_world_internal.h"

namespace {

std::string worldRoot;
std::string currentDirectory = "C:\\";
int timeZoneBias = 0;
std::map<char, unsigned> driveTypes;
std::vector<std::string> deniedHostFolders;
std::string ownModulePath = "C:\\setup\\DARovad.exe";
ModuleVersion ownModuleVersion = {1, 2, 0, 1};
std::map<int, std::string> resourceStrings;

void MakeHostFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0777);
  }
}

bool IsHostFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Characters Windows refuses in file names.
bool IsValidName(const std::string& name) {
  for (unsigned char c : name) {
    if (c < 32 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*')
      return false;
  }
  return true;
}

// Windows drops trailing dots and spaces of a name ("a." is "a").
std::string WithoutTrailingDotsAndSpaces(const std::string& name) {
  size_t end = name.size();
  while (end > 0 && (name[end - 1] == '.' || name[end - 1] == ' ')) --end;
  return name.substr(0, end);
}

// The entry of folder whose name matches name without regard to case.
std::string MatchInFolder(const std::string& folder, const std::string& name) {
  struct stat info;
  if (lstat((folder + "/" + name).c_str(), &info) == 0) return name;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return name;
  std::string found = name;
  while (struct dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

void SetWorldRoot(const std::string& hostFolder) {
  worldRoot = hostFolder;
  while (worldRoot.size() > 1 && worldRoot.back() == '/') worldRoot.pop_back();
  if (!IsHostFolder(worldRoot + "/C")) {
    for (const char* folder : {"/C/Windows/System32", "/C/Windows/Fonts", "/C/Windows/Temp",
                               "/C/Program Files/Common Files"})
      MakeHostFolders(worldRoot + folder);
  }
  currentDirectory = "C:\\";
  deniedHostFolders.clear();
  ResetOpenFiles();
  LoadWorldRegistry(worldRoot);
}

const std::string& WorldRoot() {
  if (worldRoot.empty()) {
    const char* chosen = getenv("DAROVAD_WORLD");
    std::string root = chosen && *chosen ? chosen : "world";
    if (root[0] != '/') {
      char here[4096];
      if (getcwd(here, sizeof here)) root = std::string(here) + "/" + root;
    }
    MakeHostFolders(root);
    SetWorldRoot(root);
  }
  return worldRoot;
}

std::string WorldFullPath(const std::string& windowsPath) {
  std::string text = windowsPath;
  for (char& c : text)
    if (c == '/') c = '\\';
  if (text.empty()) return "";
  if (text.size() >= 2 && text[0] == '\\' && text[1] == '\\') return "";  // no network here
  const std::string& here = WorldCurrentDirectory();
  if (text.size() >= 2 && text[1] == ':') {
    char letter = text[0];
    if (letter >= 'a' && letter <= 'z') letter = letter - 'a' + 'A';
    if (letter < 'A' || letter > 'Z') return "";
    std::string rest = text.substr(2);
    // "D:x" is relative to the drive's current directory; one per drive is
    // not kept, so the root stands in for drives other than the current one.
    if (rest.empty() || rest[0] != '\\') {
      std::string base = (here[0] == letter) ? here : std::string(1, letter) + ":\\";
      if (base.back() != '\\') base += '\\';
      rest = base.substr(2) + rest;
    }
    text = std::string(1, letter) + ":" + rest;
  } else if (text[0] == '\\') {
    text = here.substr(0, 2) + text;
  } else {
    text = here + (here.back() == '\\' ? "" : "\\") + text;
  }
  std::vector<std::string> parts;
  size_t start = 3;
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    if (name == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (name != "." && !name.empty()) {
      name = WithoutTrailingDotsAndSpaces(name);
      if (name.empty() || !IsValidName(name)) return "";
      parts.push_back(name);
    }
    start = end + 1;
  }
  std::string full = text.substr(0, 2) + "\\";
  for (size_t i = 0; i < parts.size(); ++i) full += (i ? "\\" : "") + parts[i];
  return full;
}

std::string DirectHostPathOf(const std::string& windowsPath) {
  // Callers such as the catalogue reader map the same path over and over.
  // One memory per thread: the zip walk's writers map paths beside it.
  static thread_local std::string lastPath, lastRoot, lastDirectory, lastResult;
  if (windowsPath == lastPath && WorldRoot() == lastRoot && currentDirectory == lastDirectory && !lastPath.empty())
    return lastResult;
  std::string full = WorldFullPath(windowsPath);
  std::string direct;
  if (!full.empty()) {
    direct = WorldRoot() + "/" + full.substr(0, 1);
    for (size_t i = 2; i < full.size(); ++i) direct += full[i] == '\\' ? '/' : full[i];
    while (direct.size() > 1 && direct.back() == '/') direct.pop_back();
  }
  lastPath = windowsPath;
  lastRoot = WorldRoot();
  lastDirectory = currentDirectory;
  lastResult = direct;
  return direct;
}

bool StatWorldPath(const std::string& windowsPath, struct stat* info) {
  std::string direct = DirectHostPathOf(windowsPath);
  if (direct.empty()) return false;
  if (stat(direct.c_str(), info) == 0) return true;
  std::string host = HostPathOf(windowsPath);
  return !host.empty() && host != direct && stat(host.c_str(), info) == 0;
}

std::string HostPathOf(const std::string& windowsPath) {
  std::string full = WorldFullPath(windowsPath);
  if (full.empty()) return "";
  // Names in the world are unique without regard to case (every creation goes
  // through this mapping), so a path that exists as written is the one meant:
  // one stat instead of a match per component.
  std::string direct = DirectHostPathOf(full);
  struct stat info;
  if (lstat(direct.c_str(), &info) == 0) return direct;
  std::string host = WorldRoot() + "/" + full.substr(0, 1);
  size_t start = 3;
  while (start < full.size()) {
    size_t end = full.find('\\', start);
    if (end == std::string::npos) end = full.size();
    host += "/" + MatchInFolder(host, full.substr(start, end - start));
    start = end + 1;
  }
  return host;
}

const std::string& WorldCurrentDirectory() { return currentDirectory; }
void SetWorldCurrentDirectory(const std::string& windowsPath) { currentDirectory = windowsPath; }

void SetWorldTimeZoneBias(int minutes) { timeZoneBias = minutes; }
int WorldTimeZoneBias() { return timeZoneBias; }

void SetWorldDriveType(char letter, unsigned type) {
  if (letter >= 'a' && letter <= 'z') letter = letter - 'a' + 'A';
  driveTypes[letter] = type;
}

unsigned WorldDriveTypeOverride(char letter) {
  auto found = driveTypes.find(letter);
  return found == driveTypes.end() ? 0 : found->second;
}

void SetWorldOwnModule(const std::string& windowsPath, const ModuleVersion& version) {
  ownModulePath = windowsPath;
  ownModuleVersion = version;
}

std::string OwnModulePath() { return ownModulePath; }

bool OwnModuleVersion(ModuleVersion* version) {
  *version = ownModuleVersion;
  return true;
}

void DenyWorldWrites(const std::string& windowsFolder) {
  if (windowsFolder.empty()) {
    deniedHostFolders.clear();
    return;
  }
  std::string host = HostPathOf(windowsFolder);
  if (!host.empty()) deniedHostFolders.push_back(host);
}

bool WorldWritesDenied(const std::string& hostPath) {
  for (const std::string& folder : deniedHostFolders) {
    if (strncasecmp(hostPath.c_str(), folder.c_str(), folder.size()) == 0 &&
        (hostPath.size() == folder.size() || hostPath[folder.size()] == '/'))
      return true;
  }
  return false;
}

void SetWorldResourceString(int id, const std::string& text) { resourceStrings[id] = text; }

std::string LoadResourceString(int id) {
  auto found = resourceStrings.find(id);
  return found == resourceStrings.end() ? std::string() : found->second;
}
