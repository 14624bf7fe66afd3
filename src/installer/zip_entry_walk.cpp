// zip_entry_walk.cpp: opening an archive, reading each entry's record and name, and handing safe entries on.
#include "installer/zip_entry_walk.h"

#include <set>

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "installer/zip_archive_io.h"
#include "installer/zip_damage.h"
#include "installer/zip_entry_date.h"
#include "installer/zip_entry_name.h"
#include "installer/zip_entry_writers.h"
#include "installer/zip_extract_entry.h"
#include "files/file_modified_time.h"

namespace {

// Writers with less than this to write are done before other work would get
// far: the walk then waits for them as it always did.
const uint64_t kWorthOverlapping = 4 * 1024 * 1024;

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

// The names handed on in a folder the walk made, folded for comparison.
// Only plain names are folded: one with a byte beyond ASCII (case rules of the
// code page), a "~" (a short alias may match it) or a trailing dot or space
// (the system drops those) is never taken as known to be absent.
bool FoldPlainName(const std::string& name, std::string* folded) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  folded->clear();
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80 || c == '~') return false;
    folded->push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return true;
}

// The folder and those above it that do not exist, parents first. Asked only
// of a folder found missing, so a walk into folders that stand costs nothing.
void NoteMissingFolders(const std::string& folder, std::vector<std::string>* made) {
  std::vector<std::string> missing;
  for (std::string at = folder; !at.empty() && !FolderExists(at);) {
    missing.push_back(at);
    std::string parent = DirectoryPart(at.substr(0, at.size() - 1));
    if (parent.size() >= at.size()) break;
    at = parent;
  }
  made->insert(made->end(), missing.rbegin(), missing.rend());
}

// The central directory lists entries the walk cannot reach: what follows them
// is not installed, so the archive was not installed whole.
void NoteBrokenStructure() {
  SetupSettings.InstallSucceeded = false;
  NoteDamagedEntry();
}

bool WalkEntries(const std::string& archivePath, const std::string& destination, bool firstEntryOnly,
                 ZipEntryWriters* writers, const ZipEntryVisitor& visit, std::vector<std::string>* madeFolders,
                 ZipStaging* staging) {
  ArchiveOwner archive(OpenZipArchive(archivePath));
  if (archive.get() == nullptr) return false;
  if (unzGoToFirstFile(archive.get()) != UNZ_OK) return false;
  // The entries of one folder mostly come one after another; once made sure
  // of, the folder is not looked up again for each of them. In a folder the
  // walk made, a name not handed on before cannot stand there, so its user
  // need not look it up (under Wine every lookup of a missing name reads the
  // whole folder).
  std::string ensured;
  bool made = false;
  std::set<std::string> handedOn;
  std::string folded;
  unz_global_info64 global{};
  const int64_t entries =
      unzGetGlobalInfo64(archive.get(), &global) == UNZ_OK ? static_cast<int64_t>(global.number_entry) : 0;
  int64_t number = 0;
  for (bool first = true;; first = false) {
    ZipEntry entry;
    if (!ReadCurrentEntry(archive.get(), destination, &entry)) {
      if (!first) NoteBrokenStructure();
      return !first;
    }
    entry.number = ++number;
    entry.entries = entries;
    if (IsSafeEntryName(entry.name)) {
      std::string folder = destination + DirectoryPart(entry.name);
      if (folder != ensured) {
        made = !FolderExists(folder);
        if (made) {
          if (madeFolders != nullptr || staging != nullptr) {
            std::vector<std::string> missing;
            NoteMissingFolders(folder, &missing);
            if (staging != nullptr)
              for (const std::string& each : missing) staging->MadeFolder(each);
            if (madeFolders != nullptr) madeFolders->insert(madeFolders->end(), missing.begin(), missing.end());
          }
          EnsureFolder(folder);
        }
        ensured = folder;
        handedOn.clear();
      }
      bool plain = made && FoldPlainName(FileNamePart(entry.name), &folded);
      entry.knownAbsent = plain && handedOn.insert(folded).second;
      entry.writers = writers;
      entry.staging = staging;
      if (visit) visit(archive.get(), entry, destination);
    }
    if (firstEntryOnly) return true;
    int next = unzGoToNextFile(archive.get());
    if (next != UNZ_OK) {
      if (next != UNZ_END_OF_LIST_OF_FILE) NoteBrokenStructure();
      return true;
    }
  }
}

}  // namespace

bool WalkZipEntries(const std::string& archivePath, const std::string& destinationFolder, bool firstEntryOnly,
                    const ZipEntryVisitor& visit, std::vector<std::string>* madeFolders, ZipStaging* staging,
                    const std::function<void()>& meanwhile) {
  std::string destination = LongPathName(destinationFolder);
  if (destination.empty() || destination.back() != '\\') destination += '\\';
  if (firstEntryOnly) return WalkEntries(archivePath, destination, true, nullptr, visit, madeFolders, staging);
  ZipEntryWriters writers(archivePath, staging != nullptr);
  bool walked = WalkEntries(archivePath, destination, false, &writers, visit, madeFolders, staging);
  writers.Flush();
  if (meanwhile && writers.HandedBytes() >= kWorthOverlapping) meanwhile();
  writers.Settle();
  return walked;
}

bool EntryIsNewer(const ZipEntry& entry) {
  if (entry.knownAbsent) return true;
  // The time is read without opening the file: one lookup, where an open,
  // its read and its close are three round trips to Wine's server, and a
  // file open elsewhere still shows its time, so a current one in use stays
  // untouched instead of being offered for replacement. No time: no file
  // stands there.
  SystemTime utc, local;
  if (!ReadLastWriteUtcUnopened(entry.outputPath, &utc)) return true;
  if (!UtcToLocal(utc, &local)) return 0 < DateTimeSeconds(entry.date);  // no usable time: older
  return DateTimeSeconds(SystemTimeToDateTime(local)) < DateTimeSeconds(entry.date);
}

bool ExtractIfNewer(unzFile archive, const ZipEntry& entry, const std::string& destination) {
  if (entry.isFolder) return false;
  if (entry.knownAbsent && entry.writers != nullptr && entry.info.uncompressed_size > 0)
    return entry.writers->Extract(archive, entry.info, entry.name, destination);
  // Any other name may be one a writer is still putting in place.
  if (!entry.knownAbsent) SettleZipWrites(entry);
  if (!EntryIsNewer(entry)) return false;
  return ExtractCurrentEntry(archive, entry.info, entry.name, destination, false, entry.staging);
}

void SettleZipWrites(const ZipEntry& entry) {
  if (entry.writers != nullptr) entry.writers->Settle();
}
