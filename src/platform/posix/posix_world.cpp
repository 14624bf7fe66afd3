// posix_world.cpp: the Windows-shaped world of native builds: its root, path mapping and settings.
#include "platform/posix/posix_world.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/own_module.h"
#include "platform/posix/host_files_posix.h"
#include "platform/posix/posix_world_internal.h"

namespace {

std::string worldRoot;
std::string currentDirectory = "C:\\";
// Moves with the root and the current directory, which every mapping depends on.
uint64_t mappingEra = 1;
int timeZoneBias = 0;
std::map<char, unsigned> driveTypes;
std::vector<std::string> deniedHostFolders;
std::string ownModulePath = "C:\\setup\\DARovad.exe";
std::string ownCommandLine = "C:\\setup\\DARovad.exe";
ModuleVersion ownModuleVersion = {1, 2, 0, 1};
std::map<int, std::string> resourceStrings;
std::map<std::string, std::vector<std::string>> resourcesByType;

void MakeHostFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') HostMakeFolder(path.substr(0, i), 0777);
  }
}

bool IsHostFolder(const std::string& path) {
  struct stat info;
  return HostStat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Characters Windows refuses in file names.
bool IsValidName(std::string_view name) {
  for (unsigned char c : name) {
    if (c < 32 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*')
      return false;
  }
  return true;
}

// Windows drops trailing dots and spaces of a name ("a." is "a").
std::string_view WithoutTrailingDotsAndSpaces(std::string_view name) {
  size_t end = name.size();
  while (end > 0 && (name[end - 1] == '.' || name[end - 1] == ' ')) --end;
  return name.substr(0, end);
}

}  // namespace

void SetWorldRoot(const std::string& hostFolder) {
  worldRoot = hostFolder;
  ++mappingEra;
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

namespace {

// WorldFullPath into *full. Its work text is kept per thread, so that a warm
// mapping allocates only what it hands back: allocations are what the
// sanitizers make dear, and the world maps paths on every file call.
void FullPathInto(const std::string& windowsPath, std::string* full) {
  full->clear();
  if (windowsPath.empty()) return;
  static thread_local std::string text;
  text.clear();
  text.reserve(windowsPath.size());
  for (char c : windowsPath) text += c == '/' ? '\\' : c;
  if (text.size() >= 2 && text[0] == '\\' && text[1] == '\\') return;  // no network here
  const std::string& here = WorldCurrentDirectory();
  if (text.size() >= 2 && text[1] == ':') {
    char letter = text[0];
    if (letter >= 'a' && letter <= 'z') letter = letter - 'a' + 'A';
    if (letter < 'A' || letter > 'Z') return;
    text[0] = letter;
    // "D:x" is relative to the drive's current directory; one per drive is
    // not kept, so the root stands in for drives other than the current one.
    if (text.size() == 2 || text[2] != '\\') {
      if (here[0] == letter) {
        text.replace(0, 2, here);
        if (here.back() != '\\') text.insert(here.size(), 1, '\\');
      } else {
        text.insert(2, 1, '\\');
      }
    }
  } else if (text[0] == '\\') {
    text.insert(0, here, 0, 2);
  } else {
    if (here.back() != '\\') text.insert(0, 1, '\\');
    text.insert(0, here);
  }
  // Built in place, name by name.
  full->assign(text, 0, 3);
  full->reserve(text.size());
  size_t start = 3;
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string::npos) end = text.size();
    std::string_view name(text.data() + start, end - start);
    start = end + 1;
    if (name == "..") {
      if (full->size() > 3) full->resize(std::max<size_t>(full->rfind('\\'), 3));
    } else if (name != "." && !name.empty()) {
      name = WithoutTrailingDotsAndSpaces(name);
      if (name.empty() || !IsValidName(name)) {
        full->clear();
        return;
      }
      if (full->size() > 3) *full += '\\';
      full->append(name);
    }
  }
}

// The host path of a path WorldFullPath gave, into *direct.
void DirectHostPathOfFull(const std::string& full, std::string* direct) {
  direct->clear();
  if (!full.empty()) {
    const std::string& root = WorldRoot();
    direct->reserve(root.size() + full.size());
    direct->append(root).append(1, '/').append(1, full[0]);
    for (size_t i = 2; i < full.size(); ++i) *direct += full[i] == '\\' ? '/' : full[i];
    while (direct->size() > 1 && direct->back() == '/') direct->pop_back();
  }
}

}  // namespace

std::string WorldFullPath(const std::string& windowsPath) {
  std::string full;
  FullPathInto(windowsPath, &full);
  return full;
}

namespace {

// The direct mappings of the last few paths, per thread (the zip walk's
// writers map paths beside the window's thread). Callers name the same few
// paths over and over, a file and its folder in turn, and a direct mapping
// depends only on the path, the root and the current directory (mappingEra).
struct DirectMemo {
  std::string path, direct;
  uint64_t era = 0;
};

// The host path of a Windows-form path as written (drive folder, separators
// turned), without matching letter case; "" when it is no valid path. Good
// until the fourth path mapped after it.
const std::string& DirectMapping(const std::string& windowsPath) {
  const size_t kMemos = 4;
  static thread_local DirectMemo memos[kMemos];
  static thread_local size_t next = 0;
  static thread_local std::string full;
  WorldRoot();  // made first: making it may map paths itself
  for (const DirectMemo& memo : memos)
    if (memo.era == mappingEra && memo.path == windowsPath) return memo.direct;
  DirectMemo& memo = memos[next];
  next = (next + 1) % kMemos;
  FullPathInto(windowsPath, &full);
  DirectHostPathOfFull(full, &memo.direct);
  memo.path = windowsPath;
  memo.era = mappingEra;
  return memo.direct;
}

}  // namespace

bool StatWorldPath(const std::string& windowsPath, struct stat* info) {
  const std::string& direct = DirectMapping(windowsPath);
  if (direct.empty()) return false;
  if (HostStat(direct, info) == 0) return true;
  // The mapping finds the same path in the memory and leaves `direct` as it is.
  const std::string& host = HostPathInPlace(windowsPath);
  return !host.empty() && host != direct && HostStat(host, info) == 0;
}

const std::string& HostPathInPlace(const std::string& windowsPath) {
  static thread_local std::string host;
  const std::string& direct = DirectMapping(windowsPath);
  if (direct.empty()) {
    host.clear();
    return host;
  }
  // Names in the world are unique without regard to case (every creation goes
  // through this mapping), so a path that exists as written is the one meant:
  // one stat instead of a match per component.
  const size_t drive = WorldRoot().size() + 2;  // <root>/C
  // The world kept in memory matches the whole path in one walk.
  if (HostMatchPath(direct, drive + 1, &host) == 0) return host;
  host = direct;
  struct stat info;
  if (HostLstat(direct, &info) == 0) return host;
  // Likewise its longest leading part that exists as written. Below that each
  // name is matched in its folder, until one is missing altogether: nothing
  // below a missing name can exist.
  if (direct.size() <= drive) return host;
  size_t known = direct.size();
  for (;;) {
    known = direct.rfind('/', known - 1);
    if (known <= drive) {
      known = drive;
      break;
    }
    if (HostLstat(direct.substr(0, known), &info) == 0) break;
  }
  host = direct.substr(0, known);
  std::string match;
  bool exists = true;
  for (size_t start = known + 1; start <= direct.size();) {
    size_t end = direct.find('/', start);
    if (end == std::string::npos) end = direct.size();
    std::string name = direct.substr(start, end - start);
    exists = exists && HostMatchName(host, name, &match) == 0;
    host.append(1, '/').append(exists ? match : name);
    start = end + 1;
  }
  return host;
}

std::string HostPathOf(const std::string& windowsPath) { return HostPathInPlace(windowsPath); }

const std::string& WorldCurrentDirectory() { return currentDirectory; }
void SetWorldCurrentDirectory(const std::string& windowsPath) {
  currentDirectory = windowsPath;
  ++mappingEra;
}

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

void SetWorldCommandLine(const std::string& line) { ownCommandLine = line; }
std::string OwnCommandLine() { return ownCommandLine; }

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

bool WorldWritesDenied(std::string_view hostPath) {
  for (const std::string& folder : deniedHostFolders) {
    if (hostPath.size() >= folder.size() && strncasecmp(hostPath.data(), folder.c_str(), folder.size()) == 0 &&
        (hostPath.size() == folder.size() || hostPath[folder.size()] == '/'))
      return true;
  }
  return false;
}

void SetWorldResourceString(int id, const std::string& text) { resourceStrings[id] = text; }

void SetWorldResources(const std::string& type, const std::vector<std::string>& resources) {
  if (resources.empty()) {
    resourcesByType.erase(type);
  } else {
    resourcesByType[type] = resources;
  }
}

std::vector<std::string> OwnModuleResources(const std::string& type) {
  auto found = resourcesByType.find(type);
  return found == resourcesByType.end() ? std::vector<std::string>() : found->second;
}

std::string LoadResourceString(int id) {
  auto found = resourceStrings.find(id);
  return found == resourceStrings.end() ? std::string() : found->second;
}

void SetWorldFilesInMemory(bool inMemory) {
  ResetOpenFiles();
  SetHostFilesInMemory(inMemory);
}

std::vector<std::string> TakeWorldHostChanges() { return TakeHostFileChanges(); }

void IgnoreWorldHostChangesUnder(const std::string& hostFolder) { IgnoreHostFileChangesUnder(hostFolder); }

namespace {

void CollectEntries(const std::string& folder, std::vector<std::string>* found) {
  HostEachName(folder, [&](const std::string& name) {
    std::string path = folder.back() == '/' ? folder + name : folder + "/" + name;
    found->push_back(path);
    struct stat info;
    if (HostLstat(path, &info) == 0 && S_ISDIR(info.st_mode)) CollectEntries(path, found);
    return true;
  });
}

}  // namespace

std::vector<std::string> WorldHostEntriesUnder(const std::string& hostFolder) {
  std::vector<std::string> found;
  CollectEntries(hostFolder, &found);
  return found;
}

bool PutWorldHostFile(const std::string& hostPath, const std::string& contents, int64_t writtenSeconds) {
  int fd = HostOpen(hostPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct timespec written = {static_cast<time_t>(writtenSeconds), 0};
  bool put = HostPwrite(fd, contents.data(), contents.size(), 0) == static_cast<ssize_t>(contents.size()) &&
             HostSetWriteTime(fd, written) == 0;
  return HostClose(fd) == 0 && put;
}

bool RemoveWorldHostTree(const std::string& hostFolder) {
  if (HostFilesInMemory()) return HostRemoveTree(hostFolder) == 0 || errno == ENOENT;
  struct stat info;
  if (HostLstat(hostFolder, &info) != 0) return true;
  if (!S_ISDIR(info.st_mode)) return HostUnlink(hostFolder) == 0;
  std::vector<std::string> names;
  HostEachName(hostFolder, [&](const std::string& name) {
    names.push_back(name);
    return true;
  });
  bool removed = true;
  for (const std::string& name : names) removed = RemoveWorldHostTree(hostFolder + "/" + name) && removed;
  return HostRemoveFolder(hostFolder) == 0 && removed;
}
