// shared_files.h: the machine's counts of programs that need a shared runtime file, and which of those files setup put there.
//
// Counts live where Windows installers keep them, one DWORD per full path
// under HKEY_LOCAL_MACHINE\...\SharedDLLs. Whether a file was first put there
// by this setup (so that it may go with the last program needing it) is kept
// under the machine registry root, since the program that put it there may be
// removed long before the last one that needs it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern const char kSharedDllsKey[];  // the SharedDLLs key, with a trailing backslash

// The count for the path; 0 when there is none or it is no number.
int32_t SharedFileCount(const std::string& path);
// One more program needs the file; gives the new count.
int32_t AddSharedFileUse(const std::string& path);
// The same for many files, in order, with the key opened once.
std::vector<int32_t> AddSharedFileUses(const std::vector<std::string>& paths);
// One program less needs the file; gives the new count. A count that is
// missing or already 0 stays as it is and gives -1: nothing may be removed
// on the strength of it.
int32_t DropSharedFileUse(const std::string& path);
// The value goes once the file has gone.
void ForgetSharedFile(const std::string& path);

// Whether setup put the file where no file stood.
void MarkPlacedBySetup(const std::string& path);
void MarkPlacedBySetup(const std::vector<std::string>& paths);
bool PlacedBySetup(const std::string& path);
void ForgetPlacedBySetup(const std::string& path);
