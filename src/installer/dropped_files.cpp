// dropped_files.cpp: the previous release's files that the new one lacks and that nobody changed.
#include "installer/dropped_files.h"

#include <unordered_set>

#include "files/file_helpers.h"
#include "installer/uninstall_bounds.h"
#include "platform/file_system.h"
#include "text/text_helpers.h"

std::vector<std::string> DroppedFiles(const InstallRecord& previous, const ArchiveInstall& fresh,
                                      const std::string& programFolder, const std::string& installFolder) {
  std::unordered_set<std::string> named;
  for (const ArchiveFile& file : fresh.files) named.insert(LowerCase(file.path));
  const std::string folder = WithTrailingBackslash(programFolder);
  std::vector<std::string> dropped;
  for (const RecordedFile& file : previous.files) {
    if (named.count(LowerCase(file.path)) != 0) continue;
    if (!PathInsideFolder(file.path, folder) || SetupOwnPath(installFolder, file.path)) continue;
    int64_t size = 0, stamp = 0;
    if (!ReadFileStamp(file.path, &size, &stamp) || size != file.size || stamp != file.stamp) continue;
    dropped.push_back(file.path);
  }
  return dropped;
}
