// host_files_posix.h: the host file calls the posix world makes, on the disk or, for fuzzing, in memory.
//
// Each call mirrors the system call it is named after: 0 (or a count, or a
// descriptor) on success, -1 with errno set on failure. In memory, paths are
// resolved as the kernel resolves them (from "/", "." stays, ".." climbs, every
// folder on the way must exist, 255 bytes a name), so a name that would leave
// a folder on disk leaves it here too; there are no links, owners or
// permissions beyond the mode bits kept.
#pragma once
#include <fcntl.h>  // the flags HostOpen takes
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Switches between the disk and a fresh, empty memory (only "/"); every
// descriptor of the other side is forgotten. Off at start.
void SetHostFilesInMemory(bool inMemory);
bool HostFilesInMemory();
// In memory: the paths changed since the last call (a folder made or removed,
// a file opened for writing, renamed (both names), deleted or its mode
// changed), kept until taken. On the disk nothing is recorded.
std::vector<std::string> TakeHostFileChanges();
// Changes at or below folder (a plain absolute path: no "." or "..") are not
// recorded from now on; "" records all again.
void IgnoreHostFileChangesUnder(const std::string& folder);

int HostStat(const std::string& path, struct stat* info);
int HostLstat(const std::string& path, struct stat* info);
int HostMakeFolder(const std::string& path, mode_t mode);
int HostRemoveFolder(const std::string& path);
int HostUnlink(const std::string& path);
int HostRename(const std::string& from, const std::string& to);
// Removes path with everything below it (in memory only; -1 on the disk).
int HostRemoveTree(const std::string& path);
int HostChmod(const std::string& path, mode_t mode);
// Hands each name of the folder but "." and ".." to visit until it returns
// false; -1 when the folder cannot be read. Visit may make host calls itself.
int HostEachName(const std::string& folder, const std::function<bool(const std::string&)>& visit);

// The name of folder's entry that equals name without regard to case, the
// one written so first; -1 when there is none or the folder cannot be read.
int HostMatchName(const std::string& folder, const std::string& name, std::string* found);

// In memory only: path with each name after the first `verbatim` bytes
// matched as HostMatchName would, in one walk; a missing name and all after
// it stay as written. -1 on the disk.
int HostMatchPath(const std::string& path, size_t verbatim, std::string* matched);

int HostOpen(const std::string& path, int flags, mode_t mode);
int HostClose(int fd);
ssize_t HostPread(int fd, void* buffer, size_t count, off_t offset);
ssize_t HostPwrite(int fd, const void* buffer, size_t count, off_t offset);
int HostFstat(int fd, struct stat* info);
// The access bits the descriptor was opened with (O_RDONLY, O_WRONLY, O_RDWR).
int HostAccessMode(int fd);
// Sets the last-write time, leaving the access time.
int HostSetWriteTime(int fd, const struct timespec& written);

// A whole file read or written (created or emptied first) at once.
bool HostReadWholeFile(const std::string& path, std::string* contents);
bool HostWriteWholeFile(const std::string& path, const std::string& contents);
