// file_system_posix.cpp: files and folders of the posix world, with Windows' sharing and read-only rules.
#include "platform/file_system.h"

#include <errno.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/posix/host_files_posix.h"
#include "platform/posix/posix_world.h"
#include "platform/posix/posix_world_internal.h"

namespace {

// Callers name files by world path; each call turns that into a host path, checks it against
// Windows' rules and then acts through the Host* calls. OpenFileHandle enters the descriptor, host
// path and sharing mode in a table of open files, which later calls search by handle. Copying,
// moving, deleting and opening by path consult the same table, so a file in use is refused.
// Attribute bits without a posix form sit in a map keyed by host path and must follow renames and
// deletes. Table and map change only under one lock.
struct OpenFile {
  FileHandle handle;  // kNoFile: a free slot
  int fd;
  // The key of the sharing checks, compared as plain text; MoveOpenFile must keep it current.
  std::string hostPath;
  bool exclusive;
  bool mayRename;  // made new, so its handle has the right to rename it (Windows' delete access)
};

// The archive walk writes files from several threads; one lock keeps the
// tables and the sharing checks whole.
std::recursive_mutex tablesLock;
// Slots, reused as files close, with their paths' room: a warm open then
// allocates nothing (allocations are what the sanitizers make dear, and the
// fuzz targets open files on every input). Handles still rise, so a stale
// handle never names a file opened later.
std::vector<OpenFile> openFiles;
// ResetOpenFiles leaves this counter alone, so a handle kept from before a reset matches no slot
// afterwards.
FileHandle nextHandle = 1;

OpenFile* FindOpen(FileHandle file) {
  // Free slots carry kNoFile too, so without this test the search would return one of them as an
  // open file.
  if (file == kNoFile) return nullptr;
  for (OpenFile& open : openFiles)
    if (open.handle == file) return &open;
  return nullptr;
}

// The slot still counts as free until the caller sets its handle. The reference lasts only until
// the next push_back, which may move the vector's elements.
OpenFile& FreeSlot() {
  for (OpenFile& open : openFiles)
    if (open.handle == kNoFile) return open;
  openFiles.push_back(OpenFile{kNoFile, -1, std::string(), false, false});
  return openFiles.back();
}
// The deletes asked for at the next restart, which never comes in the world.
std::vector<std::string> restartDeletes;
// Hidden and system bits have no posix form; the world keeps them here.
std::map<std::string, uint32_t> extraAttributes;

// Counts the open handles on one host path and tells whether one of them was opened with
// kShareNone. The caller must hold tablesLock for as long as it relies on the answer.
int OpenCount(const std::string& hostPath, bool* anyExclusive) {
  int count = 0;
  *anyExclusive = false;
  for (const OpenFile& open : openFiles) {
    if (open.handle != kNoFile && open.hostPath == hostPath) {
      ++count;
      if (open.exclusive) *anyExclusive = true;
    }
  }
  return count;
}

bool IsOpen(const std::string& hostPath) {
  bool exclusive;
  return OpenCount(hostPath, &exclusive) > 0;
}

bool IsReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// The view points into hostPath, so that string must outlive it. "/w/a.txt" gives "/w" and "/a"
// gives an empty view; without a slash the whole text comes back.
std::string_view ParentOf(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  return std::string_view(hostPath).substr(0, slash);
}

}  // namespace

void ResetOpenFiles() {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  // Free slots are skipped because their descriptors are already closed, and the number may since
  // have been given to another file.
  for (const OpenFile& open : openFiles)
    if (open.handle != kNoFile) HostClose(open.fd);
  openFiles.clear();
  extraAttributes.clear();
}

uint32_t ReadPathAttributes(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  const std::string& host = HostPathInPlace(path);
  struct stat info;
  if (host.empty() || HostStat(host, &info) != 0) return kInvalidAttributes;
  uint32_t attributes = S_ISDIR(info.st_mode) ? kAttrDirectory : kAttrArchive;
  if (IsReadOnly(info)) attributes |= kAttrReadOnly;
  auto extra = extraAttributes.find(host);
  // Once attributes have been written, the kept bits decide the archive bit as well, so it is
  // taken out before they are added. The directory and read-only bits still come from the host.
  if (extra != extraAttributes.end()) attributes = (attributes & ~kAttrArchive) | extra->second;
  return attributes;
}

bool WritePathAttributes(const std::string& path, uint32_t attributes) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  std::string host = HostPathOf(path);
  struct stat info;
  if (host.empty() || HostStat(host, &info) != 0 || WorldWritesDenied(host)) return false;
  mode_t mode = info.st_mode & 07777;
  // Read-only clears all three write bits, while lifting it gives back the owner's alone, the one
  // IsReadOnly tests. Thus 0666 becomes 0444, and later 0644.
  mode = (attributes & kAttrReadOnly) ? (mode & ~0222) : (mode | S_IWUSR);
  if (HostChmod(host, mode) != 0) return false;
  extraAttributes[host] = attributes & (kAttrHidden | kAttrSystem | kAttrArchive);
  return true;
}

bool MakeOneFolder(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  std::string host = HostPathOf(path);
  // A new name is a change to its parent, so the parent is what must be writable. Just the last
  // level is made: a missing parent or an existing name makes the host call fail.
  if (host.empty() || WorldWritesDenied(ParentOf(host))) return false;
  return HostMakeFolder(host, 0777) == 0;
}

bool RemoveOneFolder(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  std::string host = HostPathOf(path);
  if (host.empty() || WorldWritesDenied(host)) return false;
  return HostRemoveFolder(host) == 0;
}

bool CopyOneFile(const std::string& from, const std::string& to, bool failIfExists) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  std::string source = HostPathOf(from);
  std::string target = HostPathOf(to);
  struct stat info;
  if (source.empty() || target.empty() || HostStat(source, &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  bool exclusive;
  OpenCount(source, &exclusive);
  // A source that others have open with sharing may still be copied, but a target may not be open
  // at all.
  if (exclusive || IsOpen(target) || WorldWritesDenied(ParentOf(target))) return false;
  struct stat old;
  if (HostStat(target, &old) == 0) {
    // This must come before the target is opened, since O_TRUNC empties an existing file at once.
    if (failIfExists || S_ISDIR(old.st_mode) || IsReadOnly(old)) return false;
  }
  int in = HostOpen(source, O_RDONLY | O_CLOEXEC, 0);
  if (in < 0) return false;
  int out = HostOpen(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    HostClose(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (off_t at = 0;;) {
    ssize_t got = HostPread(in, buffer, sizeof buffer, at);
    // An interrupted read moved nothing, so it is tried again at the same offset.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    // A write may take less than it was given. If 65536 bytes were read and 40000 written, the
    // next round writes the other 25536 at offset at + 40000.
    for (ssize_t done = 0; done < got;) {
      ssize_t put = HostPwrite(out, buffer + done, got - done, at + done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
    at += got;
  }
  // Windows' copy keeps the last-write time.
  HostSetWriteTime(out, info.st_mtim);
  HostClose(in);
  // Some file systems report a failed write only on close, so its result counts too.
  if (HostClose(out) != 0) ok = false;
  return ok;
}

bool MoveOneFile(const std::string& from, const std::string& to) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  std::string source = HostPathOf(from);
  std::string target = HostPathOf(to);
  struct stat info;
  if (source.empty() || target.empty() || HostStat(source, &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  // Windows refuses to move an open file or onto an existing name.
  struct stat old;
  // HostLstat does not follow links, so even a dangling link counts as a taken name. The test is
  // needed because a posix rename silently replaces an existing file.
  if (HostLstat(target, &old) == 0 || IsOpen(source)) return false;
  if (WorldWritesDenied(ParentOf(source)) || WorldWritesDenied(ParentOf(target))) return false;
  if (HostRename(source, target) != 0) return false;
  // The kept bits are keyed by path, so they move with the file; left behind, they would apply to
  // the next file of the old name.
  auto extra = extraAttributes.find(source);
  if (extra != extraAttributes.end()) {
    extraAttributes[target] = extra->second;
    extraAttributes.erase(source);
  }
  return true;
}

bool DeleteOneFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  const std::string& host = HostPathInPlace(path);
  struct stat info;
  if (host.empty() || HostStat(host, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Windows refuses to delete read-only files and files that are open.
  if (IsReadOnly(info) || IsOpen(host) || WorldWritesDenied(ParentOf(host))) return false;
  if (HostUnlink(host) != 0) return false;
  // Otherwise a later file of the same name would inherit the hidden and system bits.
  extraAttributes.erase(host);
  return true;
}

bool ScheduleDeleteAtRestart(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  std::string host = HostPathOf(path);
  struct stat info;
  if (host.empty() || HostStat(host, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) return false;
  restartDeletes.push_back(path);
  return true;
}

std::vector<std::string> WorldRestartDeletes() {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  return restartDeletes;
}

// Applies the rules in order: the file must exist or not as the mode asks, be writable if needed,
// and not clash with handles already open. Only then is the host asked. A refusal returns kNoFile
// and leaves the table as it was.
FileHandle OpenFileHandle(const std::string& path, FileOpenMode mode, FileShareMode share) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  const std::string& host = HostPathInPlace(path);
  if (host.empty()) return kNoFile;
  struct stat info;
  bool exists = HostStat(host, &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) return kNoFile;
  if (!exists && (mode == kOpenForRead || mode == kOpenForWrite)) return kNoFile;
  if (exists && mode == kCreateNew) return kNoFile;
  bool writing = mode != kOpenForRead;
  if (writing && ((exists && IsReadOnly(info)) || WorldWritesDenied(ParentOf(host)))) return kNoFile;
  bool exclusive;
  int count = OpenCount(host, &exclusive);
  // Exclusion works both ways: an exclusive handle blocks every later open, and an exclusive
  // request fails if the file is open in whatever mode. Testing before HostOpen also keeps
  // kCreateTruncated from emptying a file in use.
  if (exclusive || (share == kShareNone && count > 0)) return kNoFile;

  int flags = writing ? O_RDWR : O_RDONLY;
  if (mode == kOpenOrCreate) flags |= O_CREAT;
  if (mode == kCreateTruncated) flags |= O_CREAT | O_TRUNC;
  if (mode == kCreateNew) flags |= O_CREAT | O_EXCL;
  int fd = HostOpen(host, flags | O_CLOEXEC, 0666);
  if (fd < 0) return kNoFile;
  // Taken only after the host open succeeded, so a failure leaves no half-filled slot.
  OpenFile& open = FreeSlot();
  open.handle = nextHandle++;
  open.fd = fd;
  open.hostPath = host;
  open.exclusive = share == kShareNone;
  open.mayRename = mode == kCreateNew;
  return open.handle;
}

namespace {
std::mutex beforeReadLock;
std::function<void()> beforeNextRead;
}  // namespace

void BeforeNextWorldRead(std::function<void()> action) {
  std::lock_guard<std::mutex> hold(beforeReadLock);
  beforeNextRead = std::move(action);
}

int32_t ReadFileAt(FileHandle file, int64_t offset, void* buffer, int32_t count) {
  std::function<void()> action;
  {
    std::lock_guard<std::mutex> hold(beforeReadLock);
    action.swap(beforeNextRead);
  }
  if (action) action();
  int fd = HostDescriptorOf(file);
  if (fd < 0 || offset < 0 || count < 0) return -1;
  int32_t done = 0;
  while (done < count) {
    ssize_t got = HostPread(fd, static_cast<char*>(buffer) + done, count - done, offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

bool WriteFileAt(FileHandle file, int64_t offset, const void* buffer, int32_t count) {
  // The data moves outside the lock, so that writers of different files overlap.
  int fd = HostDescriptorOf(file);
  if (fd < 0 || offset < 0 || count < 0) return false;
  int32_t done = 0;
  while (done < count) {
    ssize_t put = HostPwrite(fd, static_cast<const char*>(buffer) + done, count - done, offset + done);
    if (put < 0 && errno == EINTR) continue;
    // Zero bytes written also counts as failure, or the loop could go round for ever.
    if (put <= 0) return false;
    done += static_cast<int32_t>(put);
  }
  return true;
}

// The world lives in a host folder that tests throw away: nothing here has to
// outlive a power cut, so an open handle is all that is checked.
bool FlushFileToDisk(FileHandle file) { return HostDescriptorOf(file) >= 0; }

// Asks the descriptor, not the path, so the answer stays right after MoveOpenFile.
int64_t FileLengthOf(FileHandle file) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  OpenFile* open = FindOpen(file);
  struct stat info;
  if (!open || HostFstat(open->fd, &info) != 0) return -1;
  return info.st_size;
}

// Renames by path while the descriptor stays open, so reads and writes through the handle go on.
// Only handles from kCreateNew may do this, and an existing target is refused.
bool MoveOpenFile(FileHandle file, const std::string& to) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  OpenFile* open = FindOpen(file);
  std::string target = HostPathOf(to);
  if (!open || !open->mayRename || target.empty()) return false;
  // A copy, because open->hostPath is overwritten before the attribute lookup below needs the old
  // path.
  const std::string source = open->hostPath;
  struct stat old;
  if (HostLstat(target, &old) == 0) return false;
  if (WorldWritesDenied(ParentOf(source)) || WorldWritesDenied(ParentOf(target))) return false;
  if (HostRename(source, target) != 0) return false;
  // From here on sharing checks find the file under its new name, and the old name is free to be
  // opened.
  open->hostPath = target;
  auto extra = extraAttributes.find(source);
  if (extra != extraAttributes.end()) {
    extraAttributes[target] = extra->second;
    extraAttributes.erase(source);
  }
  return true;
}

size_t OpenWorldFileCount() {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  size_t count = 0;
  for (const OpenFile& open : openFiles)
    if (open.handle != kNoFile) ++count;
  return count;
}

// The table still owns the descriptor: callers may use it but must close through CloseFileHandle.
// An unknown or closed handle gives -1.
int HostDescriptorOf(FileHandle file) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  OpenFile* open = FindOpen(file);
  return open ? open->fd : -1;
}

void CloseFileHandle(FileHandle file) {
  std::lock_guard<std::recursive_mutex> hold(tablesLock);
  OpenFile* open = FindOpen(file);
  if (!open) return;
  HostClose(open->fd);
  // Only the handle is cleared, so the slot keeps its string's room for the next open. A second
  // close finds no match and does nothing.
  open->handle = kNoFile;
}

bool ReadFileStamp(const std::string& path, int64_t* size, int64_t* stamp) {
  // The catalogue reader asks this before every lookup: one stat, no matching.
  struct stat info;
  // On false, *size and *stamp stay untouched. The stamp is in nanoseconds since 1970: 2 seconds
  // and 5 nanoseconds give 2000000005.
  if (!StatWorldPath(path, &info) || !S_ISREG(info.st_mode)) return false;
  *size = info.st_size;
  *stamp = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}
