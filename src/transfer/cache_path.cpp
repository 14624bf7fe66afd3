// cache_path.cpp: maps URL paths into the download cache and creates its folders.
#include "transfer/cache_path.h"

#include <algorithm>

#include "files/file_helpers.h"
#include "platform/file_system.h"

namespace {

std::string (*installFolderSource)() = nullptr;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Steps shared by the file and the folder mapping: one trailing separator,
// the scheme and any "x:\\" prefix go, leading separators are dropped and
// every later "/" becomes a backslash. *lastTurned is the position of the
// last "/" that was turned, npos when none was.
std::string MapSeparators(const std::string& input, std::string::size_type* lastTurned) {
  std::string text = input;
  if (!text.empty() && IsSeparator(text.back())) text.pop_back();
  std::string::size_type marker = text.find("://");
  if (marker != std::string::npos) text.erase(0, marker + 3);
  marker = text.find(":\\\\");
  if (marker != std::string::npos) text.erase(0, marker + 3);
  std::string::size_type start = 0;
  while (start < text.size() && IsSeparator(text[start])) ++start;
  text.erase(0, start);
  *lastTurned = std::string::npos;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (text[i] == '/') {
      text[i] = '\\';
      *lastTurned = i;
    }
  }
  return text;
}

bool IsDriveForm(const std::string& text) {
  return text.size() >= 3 && text[1] == ':' && text[2] == '\\';
}

// A component of dots and spaces with two dots or more climbs out: Windows
// drops trailing dots and spaces from names, so "... " can act as "..".
bool IsClimbingComponent(const std::string& text, std::string::size_type from, std::string::size_type to) {
  int dots = 0;
  for (std::string::size_type i = from; i < to; ++i) {
    if (text[i] == '.') {
      ++dots;
    } else if (text[i] != ' ') {
      return false;
    }
  }
  return dots >= 2;
}

bool HasClimbingComponent(const std::string& text) {
  std::string::size_type from = 0;
  while (from <= text.size()) {
    std::string::size_type to = text.find('\\', from);
    if (to == std::string::npos) to = text.size();
    if (IsClimbingComponent(text, from, to)) return true;
    from = to + 1;
  }
  return false;
}

// A relative text that, appended to the cache root, would name something
// outside it. A NUL would cut the path where the platform reads it, so it
// counts as well.
bool LeavesCacheRoot(const std::string& relative) {
  return IsDriveForm(relative) || HasClimbingComponent(relative) ||
         relative.find('\0') != std::string::npos;
}

bool BeginsWithSlash(const std::string& text) { return !text.empty() && text[0] == '/'; }

}  // namespace

void SetInstallFolderSource(std::string (*source)()) { installFolderSource = source; }

std::string CurrentInstallFolder() { return installFolderSource ? installFolderSource() : std::string(); }

namespace {

// The cache root with room for `more` characters after it: every cache path
// starts here, and building it in one allocation matters to callers that map
// a path for every reply.
std::string CacheRootWithRoom(size_t more, const std::string& installFolder = CurrentInstallFolder()) {
  std::string folder = installFolder;
  folder.reserve(folder.size() + 10 + more);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  folder += "download\\";
  return folder;
}

}  // namespace

std::string CacheRoot() { return CacheRootWithRoom(0); }

std::string UrlToCachePath(const std::string& text) { return CachePathIn(CurrentInstallFolder(), text); }

std::string CachePathIn(const std::string& installFolder, const std::string& text) {
  std::string::size_type lastTurned;
  std::string mapped = MapSeparators(text, &lastTurned);
  mapped.resize(std::min(mapped.find('?'), mapped.size()));
  if (BeginsWithSlash(text) && LeavesCacheRoot(mapped)) return "";
  if (IsDriveForm(mapped)) return mapped;
  return CacheRootWithRoom(mapped.size(), installFolder).append(mapped);
}

std::string EnsureCacheFolder(const std::string& urlPath) {
  std::string::size_type lastTurned;
  std::string mapped = MapSeparators(urlPath, &lastTurned);
  if (BeginsWithSlash(urlPath) && LeavesCacheRoot(mapped)) return "";
  const std::string& folderPart = mapped.erase(lastTurned == std::string::npos ? 0 : lastTurned + 1);
  // The folder is always made under the cache root, so a climbing folder part
  // is refused whatever the text began with.
  if (HasClimbingComponent(folderPart) || folderPart.find('\0') != std::string::npos) return "";

  std::string folder = CacheRootWithRoom(folderPart.size()).append(folderPart);
  if (!FolderExists(folder)) {
    std::string root = CacheRoot();
    MakeOneFolder(root.substr(0, root.size() - 1));
    for (std::string::size_type i = 0; i < folderPart.size(); ++i)
      if (folderPart[i] == '\\') MakeOneFolder(root + folderPart.substr(0, i));
  }
  return folder;
}

void DeleteFromCache(const std::string& path) {
  const std::string cache = CacheRoot();
  if (!path.empty() && !cache.empty() && path.compare(0, cache.size(), cache) == 0) DeleteOneFile(path);
}
