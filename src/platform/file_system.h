// file_system.h: the files and folders the portable core may touch, through the platform.
//
// Paths are single-byte Windows-form texts ("C:\a\b.txt"; "/" is accepted as a
// separator by the platform, as Windows does). win32/ passes them to Kernel32;
// posix/ maps them into a Windows-shaped world rooted in a host folder, where
// names compare without regard to letter case as on Windows.
// No call throws or shows anything; failures come back as the stated results.
#pragma once
#include <cstdint>
#include <string>

// File attribute bits, the platform's numbers.
const uint32_t kAttrReadOnly = 0x01;
const uint32_t kAttrHidden = 0x02;
const uint32_t kAttrSystem = 0x04;
const uint32_t kAttrDirectory = 0x10;
const uint32_t kAttrArchive = 0x20;
const uint32_t kAttrNormal = 0x80;
const uint32_t kInvalidAttributes = 0xFFFFFFFFu;

// The path's attributes; kInvalidAttributes when they cannot be read (missing,
// empty, malformed or inaccessible path).
uint32_t ReadPathAttributes(const std::string& path);
// Sets the read-only, hidden, system and archive bits; false on failure.
bool WritePathAttributes(const std::string& path, uint32_t attributes);

// Creates one folder (its parent must exist); false when it exists already or
// cannot be made.
bool MakeOneFolder(const std::string& path);
// Removes one empty folder; false on failure.
bool RemoveOneFolder(const std::string& path);
// Copies a file with its contents and last-write time. With failIfExists a
// file already at the target makes it fail; otherwise the target is replaced.
bool CopyOneFile(const std::string& from, const std::string& to, bool failIfExists);
// Moves (renames) one file; false when the target exists already, the source
// is open, or either place refuses it.
bool MoveOneFile(const std::string& from, const std::string& to);
// Deletes one file (not a folder, not a read-only file); false on failure.
bool DeleteOneFile(const std::string& path);
// Asks for the file to be deleted when the machine next starts (a file in use
// now); it stays until then. A folder is taken too: it goes then when it is
// empty by its turn, so it is asked for after the files in it. Requests are
// carried out in the order they were made. False when the request cannot be
// made.
bool ScheduleDeleteAtRestart(const std::string& path);

// File handles are small integers owned by the caller; kNoFile is "not open".
typedef intptr_t FileHandle;
const FileHandle kNoFile = -1;

enum FileOpenMode {
  kOpenForRead,      // existing file, read only
  kOpenForWrite,     // existing file, read and write, contents kept
  kOpenOrCreate,     // read and write, created empty when missing, contents kept
  kCreateTruncated,  // read and write, created or emptied
  kCreateNew,        // read and write, created; fails when anything stands at the path;
                     // the handle may rename its file (MoveOpenFile)
};
// Share mode: exclusive opens fail while any other handle has the file open,
// and while an exclusive handle is open every other open fails.
enum FileShareMode { kShareReadWrite, kShareNone };

// Opens a file; kNoFile on failure (missing, a folder, denied, in use).
FileHandle OpenFileHandle(const std::string& path, FileOpenMode mode, FileShareMode share);
// Reads up to count bytes at offset; the number read (0 at the end), -1 on error.
int32_t ReadFileAt(FileHandle file, int64_t offset, void* buffer, int32_t count);
// Writes all count bytes at offset (beyond the end extends the file); false on error.
bool WriteFileAt(FileHandle file, int64_t offset, const void* buffer, int32_t count);
// The file's length in bytes, -1 on error.
int64_t FileLengthOf(FileHandle file);
// Renames the file open behind a kCreateNew handle to path, on the same
// volume, without opening it again; the handle stays open on the file under
// its new name. False, with the file left where it was, when something
// stands at path or either place refuses it.
bool MoveOpenFile(FileHandle file, const std::string& to);
// Asks for what was written through the handle to reach the disk before it
// returns, for a journal that must outlive a power cut; false on error.
bool FlushFileToDisk(FileHandle file);
// Closes the handle; kNoFile is accepted and ignored.
void CloseFileHandle(FileHandle file);

// Closes its handle on every path (a thin owner).
class FileOwner {
 public:
  explicit FileOwner(FileHandle file = kNoFile) : file_(file) {}
  ~FileOwner() { CloseFileHandle(file_); }
  FileOwner(const FileOwner&) = delete;
  FileOwner& operator=(const FileOwner&) = delete;
  FileHandle get() const { return file_; }
  bool IsOpen() const { return file_ != kNoFile; }
  void Close() { CloseFileHandle(file_); file_ = kNoFile; }
 private:
  FileHandle file_;
};

// Size and last-write stamp of a file, read without opening it (so it works
// while the file is open elsewhere). The stamp is in the platform's finest
// unit and only compared for change. False when the path is no readable file.
bool ReadFileStamp(const std::string& path, int64_t* size, int64_t* stamp);

// Reads a whole file of at most most bytes into contents, byte for byte. The
// length is checked before anything is allocated, and no more than that length
// is read, so a file that grows meanwhile cannot pass the bound. Anything but
// kWholeFileRead leaves contents empty.
enum WholeFileRead {
  kWholeFileRead,
  kWholeFileTooLarge,   // longer than most
  kWholeFileUnreadable  // missing, a folder, denied, in use, or a read failed
};
WholeFileRead ReadWholeFileUpTo(const std::string& path, int64_t most, std::string* contents);

// The same for a file of any length one read can take; false when it cannot
// be read. What the wizard reads whole from outside takes the bounded form,
// with its kind's bound.
bool ReadWholeFile(const std::string& path, std::string* contents);
