// zip_entry_walk.cpp: opening an archive, reading each entry's record and name, and handing safe entries on.
#include "installer/zip_entry_walk.h"

#include "installer/file_helpers.h"
#include "installer/zip_archive_io.h"
#include "installer/zip_entry_date.h"
#include "installer/zip_entry_name.h"
#include "installer/zip_extract_entry.h"
#include "transfer/file_modified_time.h"

namespace {

// Closes the archive on every path.
class ArchiveOwner {
 public:
  explicit ArchiveOwner(unzFile archive) : archive_(archive) {}
  ~ArchiveOwner() {
    if (archive_ != nullptr) unzClose(archive_);
  }
  ArchiveOwner(const ArchiveOwner&) = delete;
  ArchiveOwner& operator=(const ArchiveOwner&) = delete;
  unzFile get() const { return archive_; }

 private:
  unzFile archive_;
};

// The record first, to learn the name's length, then the name into a buffer
// of exactly that many bytes.
bool ReadCurrentEntry(unzFile archive, const std::string& destination, ZipEntry* entry) {
  if (unzGetCurrentFileInfo64(archive, &entry->info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  std::string name(entry->info.size_filename, '\0');
  if (!name.empty() &&
      unzGetCurrentFileInfo64(archive, &entry->info, &name[0], name.size(), nullptr, 0, nullptr, 0) != UNZ_OK) {
    return false;
  }
  entry->name = ToBackslashes(name);
  entry->outputPath = destination + entry->name;
  entry->isFolder = !entry->name.empty() && entry->name.back() == '\\';
  entry->date = ZipEntryDate(entry->info.tmu_date);
  return true;
}

}  // namespace

bool WalkZipEntries(const std::string& archivePath, const std::string& destinationFolder, bool firstEntryOnly,
                    const ZipEntryVisitor& visit) {
  std::string destination = LongPathName(destinationFolder);
  if (destination.empty() || destination.back() != '\\') destination += '\\';
  ArchiveOwner archive(OpenZipArchive(archivePath));
  if (archive.get() == nullptr) return false;
  if (unzGoToFirstFile(archive.get()) != UNZ_OK) return false;
  // The entries of one folder mostly come one after another; once made sure
  // of, the folder is not looked up again for each of them.
  std::string ensured;
  for (bool first = true;; first = false) {
    ZipEntry entry;
    if (!ReadCurrentEntry(archive.get(), destination, &entry)) return !first;
    if (IsSafeEntryName(entry.name)) {
      std::string folder = destination + DirectoryPart(entry.name);
      if (folder != ensured) {
        EnsureFolder(folder);
        ensured = folder;
      }
      if (visit) visit(archive.get(), entry, destination);
    }
    if (firstEntryOnly || unzGoToNextFile(archive.get()) != UNZ_OK) return true;
  }
}

bool EntryIsNewer(const ZipEntry& entry) {
  if (!FileExists(entry.outputPath)) return true;
  return DateTimeSeconds(GetFileModifiedTimeLocal(entry.outputPath)) < DateTimeSeconds(entry.date);
}

bool ExtractIfNewer(unzFile archive, const ZipEntry& entry, const std::string& destination) {
  if (entry.isFolder || !EntryIsNewer(entry)) return false;
  return ExtractCurrentEntry(archive, entry.info, entry.name, destination);
}
