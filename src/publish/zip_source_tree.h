// zip_source_tree.h: the files and folders under a folder, as the entries of a deterministic archive, and the names no archive of ours may hold.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_times.h"

struct ZipSourceEntry {
  std::string name;  // in the archive: "/" between names, a folder's ending with "/"
  std::string path;  // the platform's path of the file or folder
  bool isFolder = false;
  int64_t size = 0;  // a file's length when listed
  // A file's last-write time as the installer reads it back; a folder's
  // is its newest entry's (1 January 1980 when empty): the installer dates
  // no folder, and a folder's own time changes with every file made in it.
  uint16_t dosDate = 0, dosTime = 0;
};

// A name the installer writes through paths of at most 260 characters could
// never be installed beyond this; the archive's field would hold 65535.
const size_t kMostZipEntryName = 240;
// Without the zip64 extension an archive holds at most 65535 entries, and
// sizes below 0xFFFFFFFF (that value says a zip64 field follows).
const size_t kMostZipEntries = 65535;
const int64_t kMostZipFileSize = 0xFFFFFFFFll - 1;

// Every file and folder under folder (not the folder itself), sorted by name
// byte by byte. False, with the reason added to err, when the folder cannot be
// read, when it holds a symbolic link, or a name the archive cannot hold or
// that would not land inside the install folder: a part "." or "..", one
// ending in a dot or a space (Windows drops them), a control character, a
// byte beyond ASCII (the installer spells names in the machine's code page),
// one of \ / : * ? " < > |, two names that differ only in case, a name longer
// than kMostZipEntryName, a file of more than kMostZipFileSize bytes, or more than
// kMostZipEntries entries.
bool ReadZipSourceTree(const std::string& folder, std::vector<ZipSourceEntry>* entries, std::string* err);

// The DOS date and time (local, even seconds rounded up as zip does, kept
// within 1980 to 2107) of a last-write time in UTC.
void DosDateTimeOfUtc(const SystemTime& utc, uint16_t* dosDate, uint16_t* dosTime);
