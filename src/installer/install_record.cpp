// install_record.cpp: an install record's file name, its lines written and read back, and two installs' records joined.
#include "installer/install_record.h"

#include <algorithm>

#include "files/file_helpers.h"
#include "files/read_bounds.h"
#include "installer/tab_lines.h"
#include "platform/file_system.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"

namespace {

// Keeps the record of an install as a text file: a fixed header, then one tab-separated line for
// each fact. FormatInstallRecord and ReadLine are the two halves of that format, so a keyword,
// field count or field order changed in one must change in the other. WriteInstallRecord puts the
// formatted text in place through a second file, and ReadInstallRecord loads and parses it.
// MergeInstallRecord works in memory only, joining a later install's record to the one already
// kept.
const char kHeader[] = "darovad-install-record 1";
const char kTab = '\t';

bool PlainNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// Letters, digits, "_", "-" and dots that neither start nor end it: such a
// name is a file name on every Windows file system. Device names (con, com1)
// stay devices whatever follows them, so they go to hex too.
bool PlainSectionName(const std::string& section) {
  if (section.empty() || section.size() > 64 || section.front() == '.' || section.back() == '.') return false;
  if (!std::all_of(section.begin(), section.end(), PlainNameCharacter)) return false;
  static const char* const kDevices[] = {"con", "prn", "aux", "nul", "com", "lpt"};
  // Only the part before the first dot counts, in lower case, so "CON.tools" is recognised as the
  // device con.
  std::string lower = LowerCase(section.substr(0, section.find('.')));
  for (const char* device : kDevices) {
    std::string name(device);
    if (lower == name) return false;
    // Any fourth character counts, not just a digit: "com1" and "come" both go to hex, which costs
    // nothing but a less readable file name.
    if ((name == "com" || name == "lpt") && lower.size() == 4 && lower.compare(0, 3, name) == 0) return false;
  }
  return true;
}

// A field holds no tab and no line break: such a text cannot be written as
// one field, and nothing that holds one is a Windows path anyway.

std::string Flag(bool value) { return value ? "1" : "0"; }

// ReadLine compares against these same words; a word changed here alone would make the line count
// as damaged when read back.
const char* OutcomeWord(RuntimeOutcome outcome) {
  switch (outcome) {
    case kRuntimeInstalled: return "installed";
    case kRuntimeReplaced: return "replaced";
    case kRuntimeCurrent: return "current";
  }
  return "current";
}

// Only "0" and "1" are accepted; on anything else *value is left as it was.
bool ReadFlag(const std::string& text, bool* value) {
  if (text != "0" && text != "1") return false;
  *value = text == "1";
  return true;
}

// A whole decimal number without sign, as FormatInstallRecord writes it. A
// stamp in nanoseconds since 1970 takes 19 digits; more cannot be an int64.
bool ReadCount(const std::string& text, int64_t* value) {
  if (text.empty() || text.size() > 19) return false;
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Tested before the multiplication, since 19 digits can still exceed the range. With n at
    // 922337203685477580, a final 7 gives exactly INT64_MAX and passes, while an 8 is refused.
    if (n > (INT64_MAX - (c - '0')) / 10) return false;
    n = n * 10 + (c - '0');
  }
  *value = n;
  return true;
}

// A path the record may hold: absolute ("X:\..." or "\\server\..."), with no
// "." or ".." part that could lead a reader elsewhere than it says.
bool RecordablePath(const std::string& path) {
  if (path.empty() || !IsTabFieldWritable(path) || path.find('/') != std::string::npos) return false;
  const bool share = path.size() > 2 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
  return (StartsWithDriveRoot(path) || share) && !HasDotPart(path);
}

bool ReadLine(const std::vector<std::string>& f, InstallRecord* record) {
  const std::string& kind = f[0];
  if (kind == "section" && f.size() == 2) { record->section = f[1]; return true; }
  if (kind == "name" && f.size() == 2) { record->name = f[1]; return true; }
  if (kind == "release" && f.size() == 3) {
    // Only a real digest: a pin read as something else would never match the catalogue's.
    uint8_t digest[32];
    if (!f[2].empty() && !ReadHexText(f[2], digest, sizeof digest)) return false;
    record->releaseKnown = true;
    record->version = f[1];
    record->pin = LowerCase(f[2]);
    return true;
  }
  if (kind == "folder" && f.size() == 2 && RecordablePath(f[1])) { record->folder = f[1]; return true; }
  if (kind == "file" && f.size() == 4 && RecordablePath(f[1])) {
    RecordedFile file;
    file.path = f[1];
    if (!ReadCount(f[2], &file.size) || !ReadCount(f[3], &file.stamp)) return false;
    record->files.push_back(file);
    return true;
  }
  if (kind == "made-folder" && f.size() == 2 && RecordablePath(f[1])) {
    record->folders.push_back(f[1]);
    return true;
  }
  if (kind == "shortcut" && f.size() == 4 && !f[1].empty() && !f[2].empty()) {
    if (!ReadFlag(f[3], &record->madeGroup)) return false;
    record->shortcutGroup = f[1];
    record->shortcutName = f[2];
    return true;
  }
  if (kind == "registry-key" && f.size() == 3 && !f[1].empty()) {
    if (!ReadFlag(f[2], &record->regKeyExisted)) return false;
    record->newRegKey = f[1];
    return true;
  }
  if (kind == "runtime-file" && f.size() == 5 && RecordablePath(f[1])) {
    RecordedRuntimeFile file;
    file.path = f[1];
    if (f[2] == "installed") file.outcome = kRuntimeInstalled;
    else if (f[2] == "replaced") file.outcome = kRuntimeReplaced;
    else if (f[2] == "current") file.outcome = kRuntimeCurrent;
    else return false;
    if (!ReadFlag(f[3], &file.existedBefore) || !ReadFlag(f[4], &file.selfRegistered)) return false;
    record->runtimeFiles.push_back(file);
    return true;
  }
  if (kind == "registry-value" && f.size() == 4 && !f[1].empty()) {
    RecordedValue value;
    value.path = f[1];
    if (!ReadFlag(f[2], &value.existedBefore)) return false;
    if (!f[3].empty() && !RecordablePath(f[3])) return false;
    value.runtimePath = f[3];
    record->values.push_back(value);
    return true;
  }
  return false;
}

// Compares without regard to case, as Windows does for file names. The pointer leads into the
// vector, so it must not be used after an element is added.
template <typename T, typename Key>
T* FindByPath(std::vector<T>& items, const Key& path) {
  for (T& item : items)
    if (EqualNoCase(item.path, path)) return &item;
  return nullptr;
}

}  // namespace

std::string InstallRecordFolder(const std::string& installFolder) {
  return WithTrailingBackslash(installFolder) + "installed\\";
}

std::string InstallRecordPath(const std::string& installFolder, const std::string& section) {
  // A section that is not a plain file name, such as one with a blank, is written as "x" and its
  // bytes in hex, so any section text gives a usable name.
  std::string name = PlainSectionName(section)
                         ? section
                         : "x" + HexText(reinterpret_cast<const uint8_t*>(section.data()), section.size());
  return InstallRecordFolder(installFolder) + name + ".txt";
}

std::string FormatInstallRecord(const InstallRecord& record) {
  std::string text = std::string(kHeader) + "\r\n";
  auto line = [&text](std::initializer_list<std::string> fields) {
    std::string joined;
    bool firstField = true;
    for (const std::string& field : fields) {
      if (!IsTabFieldWritable(field)) return;  // left out whole rather than read back as something else
      if (!firstField) joined += kTab;
      joined += field;
      firstField = false;
    }
    text += joined + "\r\n";
  };
  line({"section", record.section});
  line({"name", record.name});
  if (record.releaseKnown) line({"release", record.version, record.pin});
  if (!record.folder.empty()) line({"folder", record.folder});
  for (const std::string& folder : record.folders) line({"made-folder", folder});
  for (const RecordedFile& file : record.files)
    line({"file", file.path, std::to_string(file.size), std::to_string(file.stamp)});
  if (!record.shortcutGroup.empty() && !record.shortcutName.empty())
    line({"shortcut", record.shortcutGroup, record.shortcutName, Flag(record.madeGroup)});
  if (!record.newRegKey.empty()) line({"registry-key", record.newRegKey, Flag(record.regKeyExisted)});
  for (const RecordedRuntimeFile& file : record.runtimeFiles)
    line({"runtime-file", file.path, OutcomeWord(file.outcome), Flag(file.existedBefore), Flag(file.selfRegistered)});
  for (const RecordedValue& value : record.values)
    line({"registry-value", value.path, Flag(value.existedBefore), value.runtimePath});
  return text;
}

bool ParseInstallRecord(const std::string& text, InstallRecord* record) {
  *record = InstallRecord();
  return ReadTabLines(
      text, kHeader, true, [record](const std::vector<std::string>& fields) { return ReadLine(fields, record); },
      &record->damagedLines);
}

bool ReadInstallRecord(const std::string& path, InstallRecord* record, bool* tooLarge) {
  std::string text;
  const WholeFileRead read = ReadWholeFileUpTo(path, kMostRecordBytes, &text);
  if (tooLarge != nullptr) *tooLarge = read == kWholeFileTooLarge;
  if (read != kWholeFileRead) return false;
  return ParseInstallRecord(text, record);
}

bool WriteInstallRecord(const std::string& path, const InstallRecord& record) {
  EnsureFolder(DirectoryPart(path));
  const std::string text = FormatInstallRecord(record);
  // Written beside the target, so the old record is still there if writing fails.
  const std::string fresh = path + ".new";
  {
    FileOwner file(OpenFileHandle(fresh, kCreateTruncated, kShareNone));
    if (!file.IsOpen() || !WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size()))) {
      // Closed before the delete, because Windows will not delete a file that is held open without
      // sharing.
      file.Close();
      DeleteOneFile(fresh);
      return false;
    }
  }
  // The old record goes only once the new one is whole beside it.
  if (FileExists(path) && !DeleteOneFile(path)) {
    DeleteOneFile(fresh);
    return false;
  }
  // Runs after the block above has ended, so the new file's owner is gone before the move.
  return MoveOneFile(fresh, path);
}

void MergeInstallRecord(InstallRecord* kept, const InstallRecord& fresh) {
  if (!fresh.name.empty()) kept->name = fresh.name;
  if (fresh.releaseKnown) {
    kept->releaseKnown = true;
    kept->version = fresh.version;
    kept->pin = fresh.pin;
  }
  if (kept->folder.empty()) kept->folder = fresh.folder;
  for (const std::string& folder : fresh.folders) {
    bool known = std::any_of(kept->folders.begin(), kept->folders.end(),
                             [&](const std::string& k) { return EqualNoCase(k, folder); });
    if (!known) kept->folders.push_back(folder);
  }
  for (const RecordedFile& file : fresh.files) {
    RecordedFile* old = FindByPath(kept->files, file.path);
    if (old != nullptr) *old = file;
    else kept->files.push_back(file);
  }
  if (!fresh.shortcutGroup.empty()) {
    bool madeGroup = kept->shortcutGroup.empty() ? fresh.madeGroup : kept->madeGroup || fresh.madeGroup;
    kept->shortcutGroup = fresh.shortcutGroup;
    kept->shortcutName = fresh.shortcutName;
    kept->madeGroup = madeGroup;
  }
  if (!fresh.newRegKey.empty() && kept->newRegKey.empty()) {
    kept->newRegKey = fresh.newRegKey;
    kept->regKeyExisted = fresh.regKeyExisted;
  }
  for (const RecordedRuntimeFile& file : fresh.runtimeFiles) {
    RecordedRuntimeFile* old = FindByPath(kept->runtimeFiles, file.path);
    if (old == nullptr) {
      kept->runtimeFiles.push_back(file);
      continue;
    }
    // A file this program's install put there stays its own however later runs found it.
    if (file.outcome != kRuntimeCurrent) old->outcome = file.outcome;
    old->selfRegistered = old->selfRegistered || file.selfRegistered;
  }
  for (const RecordedValue& value : fresh.values)
    if (FindByPath(kept->values, value.path) == nullptr) kept->values.push_back(value);
  kept->damagedLines += fresh.damagedLines;
}
