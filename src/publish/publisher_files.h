// publisher_files.h: what the publisher's tool reads from a publisher's folder: the catalogue, file hashes, an archive's first entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/date_time.h"
#include "installer/file_version.h"
#include "transfer/http_date.h"

extern const char kCatalogueName[];           // "programlist.ini"
extern const char kCatalogueSignatureName[];  // "programlist.ini.sig"

// The folder text with one trailing backslash, separators as backslashes.
std::string FolderOf(const std::string& www);

// The catalogue's bytes from the folder (ending with a backslash); false,
// with the reason added to err, when it cannot be read.
bool ReadCatalogueOf(const std::string& folder, std::string* text, std::string* err);

// Replaces the file's contents with bytes (created when missing); false on failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// The file's SHA-256 as 64 lower-case hexadecimal digits, read in pieces; ""
// when it cannot be read or the platform cannot hash.
std::string FileSha256Text(const std::string& path);
std::string Sha256Text(const std::string& bytes);
// True for exactly 64 hexadecimal digits, either case.
bool IsSha256Text(const std::string& text);

// What fields 5 to 7 of an install specification say of an archive's first entry.
struct FirstEntryFacts {
  bool readable = false;   // the archive opened and its first entry's record read
  std::string name;        // the entry's name as stored
  DateTime date = 0;       // its stored local date-time
  int64_t size = 0;        // uncompressed size in bytes
  bool versionRead = false; // the entry was copied out whole to have its version read
  bool hasVersion = false;  // a version resource was found in it
  FixedFileInfo version;
};
// A [SHA256] key ends at its first "=", so a path holding one cannot be pinned.
bool PathFitsAHashKey(const std::string& path);

// The first entry of the archive at path. Its version is read from a
// temporary copy of the entry beside the archive, removed again.
FirstEntryFacts ReadFirstEntryFacts(const std::string& archivePath);

// The tool writes an entry's date (its local time, as it is) with
// HttpDateText of transfer/http_date.h.
std::string VersionTextOf(const FixedFileInfo& version);

// An install specification's fields as written: each field's place in the
// text (before trimming) and its text trimmed of spaces.
struct SpecField {
  size_t start = 0, end = 0;
  std::string text;
};
std::vector<SpecField> SplitSpecFields(const std::string& spec);
