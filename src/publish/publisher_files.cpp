// publisher_files.cpp: the catalogue's file names, hashing files, and reading an archive's first entry for the tool.
#include "publish/publisher_files.h"

#include "files/file_helpers.h"
#include "installer/zip_archive_io.h"
#include "installer/zip_entry_date.h"
#include "platform/file_system.h"
#include "platform/sha256.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"

// Gathers facts from a publisher's folder and turns them into the text forms the catalogue uses:
// hexadecimal hashes, dates, dotted versions and split specification fields. Folder paths go
// through FolderOf first, because file names are appended to them directly. Failure shows as an
// empty text, false or a fact left at its default; ReadCatalogueOf alone also adds a reason to
// err. Nothing is kept between calls.
const char kCatalogueName[] = "programlist.ini";
// The header's extern declarations give both names external linkage; a const defined without them
// would be private to this file.
const char kCatalogueSignatureName[] = "programlist.ini.sig";

namespace {

// Larger entries are not copied out to have their version read.
const uint64_t kMostVersionedEntry = 256ull * 1024 * 1024;
const int32_t kPiece = 256 * 1024;

// Copies the archive's current entry to a new file at path; false when any part fails.
bool CopyCurrentEntry(unzFile archive, const std::string& path) {
  // Creating only a new file means a copy can never replace something of the publisher's. On any
  // failure a partial file may remain, and the caller deletes it.
  FileOwner out(OpenFileHandle(path, kCreateNew, kShareNone));
  if (!out.IsOpen()) return false;
  if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
  std::string piece(kPiece, '\0');
  int64_t at = 0;
  bool ok = true;
  for (;;) {
    int got = unzReadCurrentFile(archive, &piece[0], kPiece);
    // A negative count is a read error and 0 is the end of the entry. Both leave the loop, but
    // only the first spoils the result.
    if (got < 0) ok = false;
    if (got <= 0) break;
    if (!WriteFileAt(out.get(), at, piece.data(), got)) {
      ok = false;
      break;
    }
    at += got;
  }
  // The CRC is checked at the close; a damaged entry has no version to trust.
  if (unzCloseCurrentFile(archive) != UNZ_OK) ok = false;
  return ok;
}

}  // namespace

// Slashes are turned first, so "www/" already ends in a backslash when the trailing one is looked
// for.
std::string FolderOf(const std::string& www) { return WithTrailingBackslash(ToBackslashes(www)); }

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareNone));
  // An empty text needs no write, since opening the file has already truncated it.
  return file.IsOpen() && (bytes.empty() || WriteFileAt(file.get(), 0, bytes.data(), static_cast<int32_t>(bytes.size())));
}

std::string FileSha256Text(const std::string& path) {
  FileOwner file(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  if (!file.IsOpen()) return std::string();
  Sha256 hash;
  std::string piece(kPiece, '\0');
  for (int64_t at = 0;;) {
    int32_t got = ReadFileAt(file.get(), at, &piece[0], kPiece);
    if (got < 0) return std::string();
    if (got == 0) break;
    hash.Add(piece.data(), static_cast<size_t>(got));
    // Moves on by what was read, not by kPiece, so a short read leaves no gap in the hash.
    at += got;
  }
  Sha256Digest digest;
  return hash.Finish(&digest) ? HexText(digest.bytes, sizeof digest.bytes) : std::string();
}

std::string Sha256Text(const std::string& bytes) {
  Sha256 hash;
  hash.Add(bytes.data(), bytes.size());
  Sha256Digest digest;
  return hash.Finish(&digest) ? HexText(digest.bytes, sizeof digest.bytes) : std::string();
}

bool IsSha256Text(const std::string& text) {
  // The digest is scratch space: only whether the text decodes to exactly its size matters.
  Sha256Digest digest;
  return ReadHexText(text, digest.bytes, sizeof digest.bytes);
}

bool PathFitsAHashKey(const std::string& path) { return path.find('=') == std::string::npos; }

bool ReadCatalogueOf(const std::string& folder, std::string* text, std::string* err) {
  if (ReadWholeFile(folder + kCatalogueName, text)) return true;
  *err += folder + kCatalogueName + ": cannot be read\n";
  return false;
}

FirstEntryFacts ReadFirstEntryFacts(const std::string& archivePath) {
  FirstEntryFacts facts;
  unzFile archive = OpenZipArchive(archivePath);
  if (!archive) return facts;
  unz_file_info64 info{};
  // The zeroed buffer is passed as one byte shorter than it is, so a name of 1023 bytes or more is
  // cut but still ends in a NUL.
  char name[1024] = {};
  if (unzGoToFirstFile(archive) == UNZ_OK &&
      unzGetCurrentFileInfo64(archive, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) == UNZ_OK) {
    facts.readable = true;
    facts.name = name;
    facts.date = ZipEntryDate(info.tmu_date);
    facts.size = static_cast<int64_t>(info.uncompressed_size);
    // An entry of exactly 256 MiB is still copied. A larger one keeps its name, date and size,
    // with versionRead left false.
    if (info.uncompressed_size <= kMostVersionedEntry) {
      std::string folder = DirectoryPart(archivePath);
      for (int attempt = 0; attempt < 100; ++attempt) {
        std::string copy = folder + "~darovad-publish-" + std::to_string(attempt) + ".tmp";
        // Takes the first free name: with 0 and 1 present, the copy is number 2. A failed copy is
        // not retried under another name, and with all 100 taken the version stays unread.
        if (FileExists(copy)) continue;
        facts.versionRead = CopyCurrentEntry(archive, copy);
        if (facts.versionRead) {
          facts.version = ReadFileVersion(copy);
          // A zero signature means no version resource, so versionRead true with hasVersion false
          // says the entry was examined and has none.
          facts.hasVersion = facts.version.signature != 0;
        }
        DeleteOneFile(copy);
        break;
      }
    }
  }
  unzClose(archive);
  return facts;
}

std::string VersionTextOf(const FixedFileInfo& version) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += (i ? "." : "") + std::to_string(VersionPart(version, i));
  return text;
}

// Gives one field more than there are bars, so an empty text still yields one empty field. "a| b "
// gives "a" at 0 to 1 and "b" at 2 to 5: the places include the spaces, so a field can be replaced
// within the original text.
std::vector<SpecField> SplitSpecFields(const std::string& spec) {
  std::vector<SpecField> fields;
  size_t start = 0;
  for (;;) {
    size_t bar = spec.find('|', start);
    size_t end = bar == std::string::npos ? spec.size() : bar;
    fields.push_back(SpecField{start, end, TrimSpaces(spec.substr(start, end - start))});
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}
