// zip_source_tree.cpp: walks a folder into sorted archive entries, refusing links and names the installer could not write.
#include "publish/zip_source_tree.h"

#include <algorithm>
#include <set>

#include "files/date_time.h"
#include "files/file_helpers.h"
#include "installer/zip_entry_name.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "platform/file_times.h"
#include "text/text_helpers.h"

namespace {

const uint16_t kDos1980 = (1 << 5) | 1;  // 1 January 1980
const uint32_t kEmptyFolderStamp = static_cast<uint32_t>(kDos1980) << 16;

// Why a name cannot stand in an archive of ours; "" when it can.
std::string NameProblem(const std::string& name) {
  if (name == "." || name == "..") return "is a \".\" or \"..\" name";
  if (name.back() == '.' || name.back() == ' ') return "ends in a dot or a space, which Windows drops";
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return "holds a control character";
    if (c >= 0x80) return "holds a character beyond ASCII, which the installer would spell in the machine's code page";
    if (std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
      return "holds one of \\ / : * ? \" < > |, which Windows refuses in a name";
  }
  return std::string();
}

struct Walk {
  std::vector<ZipSourceEntry>* entries;
  std::set<std::string> lowerNames;
  std::string* err;
};

bool Refuse(Walk* walk, const std::string& what, const std::string& why) {
  *walk->err += what + ": " + why + "\n";
  return false;
}

uint32_t Stamp(const ZipSourceEntry& entry) { return static_cast<uint32_t>(entry.dosDate) << 16 | entry.dosTime; }

// Adds the folder's entries; *newest becomes the newest stamp among them.
bool WalkFolder(Walk* walk, const std::string& folder, const std::string& prefix, uint32_t* newest) {
  std::vector<FolderEntry> listed;
  if (!PlatformListFolderEntries(folder, kMostZipEntries + 1, &listed))
    return Refuse(walk, folder, "cannot be read, or holds more than " + std::to_string(kMostZipEntries) + " names");
  for (const FolderEntry& item : listed) {
    const std::string path = WithTrailingBackslash(folder) + item.name;
    const std::string problem = NameProblem(item.name);
    if (!problem.empty()) return Refuse(walk, path, problem);
    if (item.isLink) return Refuse(walk, path, "is a symbolic link, which an archive cannot hold as one");
    ZipSourceEntry entry;
    entry.name = prefix + item.name + (item.isFolder ? "/" : "");
    entry.path = path;
    entry.isFolder = item.isFolder;
    if (entry.name.size() > kMostZipEntryName)
      return Refuse(walk, path, "its name in the archive is longer than " + std::to_string(kMostZipEntryName) +
                                    " characters");
    if (!IsSafeEntryName(ToBackslashes(entry.name))) return Refuse(walk, path, "would land outside the install folder");
    if (!walk->lowerNames.insert(LowerCase(entry.name)).second)
      return Refuse(walk, path, "differs from another name only in case, and Windows would see one file");
    if (walk->entries->size() >= kMostZipEntries)
      return Refuse(walk, folder, "holds more than " + std::to_string(kMostZipEntries) + " files and folders");
    if (item.isFolder) {
      size_t at = walk->entries->size();
      walk->entries->push_back(entry);
      uint32_t inside = kEmptyFolderStamp;
      if (!WalkFolder(walk, path, entry.name, &inside)) return false;
      (*walk->entries)[at].dosDate = static_cast<uint16_t>(inside >> 16);
      (*walk->entries)[at].dosTime = static_cast<uint16_t>(inside);
      *newest = std::max(*newest, inside);
      continue;
    }
    SystemTime utc;
    int64_t stamp = 0;
    if (!ReadLastWriteUtcUnopened(path, &utc) || !ReadFileStamp(path, &entry.size, &stamp))
      return Refuse(walk, path, "cannot be read");
    if (entry.size > kMostZipFileSize) return Refuse(walk, path, "is 4 GiB or larger, more than an archive holds");
    DosDateTimeOfUtc(utc, &entry.dosDate, &entry.dosTime);
    *newest = std::max(*newest, Stamp(entry));
    walk->entries->push_back(entry);
  }
  return true;
}

}  // namespace

bool ReadZipSourceTree(const std::string& folder, std::vector<ZipSourceEntry>* entries, std::string* err) {
  entries->clear();
  Walk walk{entries, {}, err};
  std::string top = ToBackslashes(folder);
  while (top.size() > 3 && top.back() == '\\') top.pop_back();
  if (!FolderExists(top)) return Refuse(&walk, folder, "is no folder");
  uint32_t newest = kEmptyFolderStamp;
  if (!WalkFolder(&walk, top, "", &newest)) return false;
  std::sort(entries->begin(), entries->end(),
            [](const ZipSourceEntry& a, const ZipSourceEntry& b) { return a.name < b.name; });
  return true;
}

void DosDateTimeOfUtc(const SystemTime& utc, uint16_t* dosDate, uint16_t* dosTime) {
  SystemTime local = utc;
  if (!UtcToLocal(utc, &local)) local = utc;
  local.milliseconds = 0;
  DateTime value = SystemTimeToDateTime(local);
  if (local.second % 2 == 1) value += 1.0 / 86400;
  SystemTime parts;
  if (value == 0 || !DateTimeToSystemTime(value, &parts) || parts.year < 1980) {
    *dosDate = kDos1980;
    *dosTime = 0;
    return;
  }
  if (parts.year > 2107) {
    *dosDate = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    *dosTime = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  *dosDate = static_cast<uint16_t>(((parts.year - 1980) << 9) | (parts.month << 5) | parts.day);
  *dosTime = static_cast<uint16_t>((parts.hour << 11) | (parts.minute << 5) | (parts.second / 2));
}
