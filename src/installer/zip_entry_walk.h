// zip_entry_walk.h: the walk over an archive's entries into a destination folder.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "files/date_time.h"
#include "installer/zip_staging.h"
#include "unzip.h"

class ZipEntryWriters;

// One entry as the walk hands it to its user.
struct ZipEntry {
  std::string name;        // as stored, one byte per character, with backslashes
  std::string outputPath;  // destination + name
  bool isFolder = false;   // the name ends with a backslash
  unz_file_info64 info{};  // minizip's record of the entry
  DateTime date = 0;       // ZipEntryDate of info.tmu_date, local time
  // Its place in the archive's directory, from 1, and the directory's count
  // of entries (folders and unsafe names among them): how far the walk is.
  int64_t number = 0;
  int64_t entries = 0;
  // Nothing stands at outputPath: the walk made its folder and has not handed
  // on this name before. False means only "not known".
  bool knownAbsent = false;
  // The walk's writer threads, which ExtractIfNewer hands entries known to be
  // absent to; null in a walk of the first entry only.
  ZipEntryWriters* writers = nullptr;
  // Set in a staged walk (installer/zip_staging.h): ExtractIfNewer stages the entry.
  ZipStaging* staging = nullptr;
};

// Called for each entry whose name is safe, after the folders of its name
// exist; the archive's current entry is this one, so the visitor may call
// ExtractCurrentEntry(archive, entry.info, entry.name, destination, ...).
// destination is the walk's folder (long form, with a trailing backslash).
typedef std::function<void(unzFile archive, const ZipEntry& entry, const std::string& destination)>
    ZipEntryVisitor;

// Walks the archive into destinationFolder; with firstEntryOnly just its first
// entry. Unsafe names (IsSafeEntryName) are skipped entirely. Nothing is
// reported: false when the archive cannot be opened or its first entry cannot
// be read, and nothing was written then; a later entry that cannot be read
// ends the walk. Every entry handed to the walk's writers is in place (or
// given up) when it returns, and the archive is closed on every path.
// Given madeFolders, each folder the walk made (it did not exist before) is
// appended to it, long form with a trailing backslash, parents before children.
// Given staging, the walk is staged: each folder it makes is told before it is
// made, and ExtractIfNewer stages what it would move into place.
// Given meanwhile, it is called on the walk's thread once every entry has been
// handed on, while the writers still write, when they were handed 4 MiB or
// more: the caller's next work overlaps theirs (it must not touch the
// archive's folders).
bool WalkZipEntries(const std::string& archivePath, const std::string& destinationFolder, bool firstEntryOnly,
                    const ZipEntryVisitor& visit, std::vector<std::string>* madeFolders = nullptr,
                    ZipStaging* staging = nullptr, const std::function<void()>& meanwhile = nullptr);

// The rule both installers start from: true when no file stands at the
// entry's output path, or the one there was last written (local time) before
// the entry's date, to the second. The time is read without opening the
// file, so a file in use shows its own; one that converts to no local time
// counts as older, so that the replacement asks about it.
bool EntryIsNewer(const ZipEntry& entry);

// A file entry written by that rule: ExtractCurrentEntry when EntryIsNewer,
// with RemoveOldFile's box allowed. An entry known to be absent goes to the
// walk's writers instead and may still be on its way when this returns. True
// when the entry was written or handed on.
bool ExtractIfNewer(unzFile archive, const ZipEntry& entry, const std::string& destination);

// Waits until every entry the walk handed to its writers so far is in place,
// for a visitor that needs the file itself (a shortcut to it, say).
void SettleZipWrites(const ZipEntry& entry);
