// install_record.h: what the install of one program did, kept in the install folder so that it can be undone.
//
// One text file per program section, "<install folder>\installed\<name>.txt"
// (HACKING.md shows its lines). A record is outside input when it is read
// back: whoever uses it checks every path and key against the folders and
// keys the catalogue names before acting on it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A file the install wrote, as it stood once written: a later change of size
// or stamp (ReadFileStamp) means somebody else changed it.
struct RecordedFile {
  std::string path;
  int64_t size = 0;
  int64_t stamp = 0;
};

// What the install found at a runtime file's place, and what it did there.
enum RuntimeOutcome { kRuntimeInstalled, kRuntimeReplaced, kRuntimeCurrent };

struct RecordedRuntimeFile {
  std::string path;
  RuntimeOutcome outcome = kRuntimeCurrent;
  bool existedBefore = true;    // a file stood there before this install looked
  bool selfRegistered = false;  // this install ran its self-registration
};

// A registry value the install set (a runtime file's SetValue).
struct RecordedValue {
  std::string path;            // the RegistryPath of the value
  bool existedBefore = false;  // it had a value before the install set it
  std::string runtimePath;     // the runtime file it came with; "" for none
};

struct InstallRecord {
  std::string section;  // the catalogue's program section
  std::string name;     // the program's Name
  std::string folder;   // where its archive went, ending with a backslash
  // The release line: the catalogue's Version and the archive's pin
  // (FilePinText: 64 lower-case hex digits, "" unpinned) that the last whole
  // install brought. A record written before the line existed has none.
  bool releaseKnown = false;
  std::string version;
  std::string pin;
  std::vector<RecordedFile> files;
  std::vector<std::string> folders;  // folders it made, parents before children
  std::string shortcutGroup;         // "" when it made no shortcut
  std::string shortcutName;          // the link's name without ".lnk"
  bool madeGroup = false;            // the group did not exist before
  std::string newRegKey;             // "" when it made none
  bool regKeyExisted = false;
  std::vector<RecordedRuntimeFile> runtimeFiles;
  std::vector<RecordedValue> values;
  // Lines of the text that were not understood: a damaged record. What they
  // held is not known, so it is never removed.
  int32_t damagedLines = 0;
};

// The record's file for a section: a section name made of letters, digits,
// "_", "-" and inner dots is used as it stands; any other is spelt in hex
// after an "x", so a name can never reach outside the folder.
std::string InstallRecordPath(const std::string& installFolder, const std::string& section);
// The folder that holds the records, with a trailing backslash.
std::string InstallRecordFolder(const std::string& installFolder);

// The record as text (CR LF lines), and back. Parse is false only when the
// text is not a record at all (no header line); lines it cannot read are
// counted in damagedLines and skipped.
std::string FormatInstallRecord(const InstallRecord& record);
bool ParseInstallRecord(const std::string& text, InstallRecord* record);

// Reads the file; false when it is missing, not a record, or larger than
// kMostRecordBytes (files/read_bounds.h), which sets *tooLarge when given: a
// record that cannot be read whole is damaged, and nothing of it is used.
bool ReadInstallRecord(const std::string& path, InstallRecord* record, bool* tooLarge = nullptr);
// Writes the file whole or not at all (a temporary file moved into place).
bool WriteInstallRecord(const std::string& path, const InstallRecord& record);

// A program installed again: what the new install did joins what the record
// held. The release is the fresh one's when it tells one. Nothing is forgotten; a file written again takes its new size and
// stamp; what existed before keeps the first install's word, since only the
// first install saw the machine as it was.
void MergeInstallRecord(InstallRecord* kept, const InstallRecord& fresh);
