// zip_unpacked_size.cpp: the unpacked room of an archive, entry by entry from its central directory.
#include "installer/zip_unpacked_size.h"

#include <algorithm>

#include "installer/zip_archive_io.h"

namespace {

const int64_t kCluster = 4096;
// Past any disk; a sum held under it cannot overflow.
const int64_t kMost = int64_t{1} << 61;

}  // namespace

int64_t OnDiskSize(int64_t bytes) {
  if (bytes <= 0) return 0;
  return (bytes + kCluster - 1) / kCluster * kCluster;
}

int64_t ZipUnpackedSize(const std::string& archivePath, bool firstEntryOnly) {
  unzFile archive = OpenZipArchive(archivePath);
  if (archive == nullptr) return -1;
  int64_t total = 0;
  for (int step = unzGoToFirstFile(archive); step == UNZ_OK; step = unzGoToNextFile(archive)) {
    unz_file_info64 info{};
    char name[1024] = {};
    if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    const std::string entry(name);
    const bool folder = !entry.empty() && (entry.back() == '/' || entry.back() == '\\');
    if (!folder) {
      const int64_t size = info.uncompressed_size < static_cast<uint64_t>(kMost) ? static_cast<int64_t>(info.uncompressed_size) : kMost;
      total = std::min(kMost, total + OnDiskSize(size));
    }
    if (firstEntryOnly) break;
  }
  unzClose(archive);
  return total;
}
