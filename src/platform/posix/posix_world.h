// posix_world.h: the Windows-shaped world of native builds, rooted in a host folder.
//
// C:\x is <root>/C/x; the registry store lives in <root>/registry.dat. Native
// programs and tests choose the root; a fresh root gets the folders and the
// registry values a new Windows installation has.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Makes hostFolder the world's root, creating the default world in it when it
// holds none, and loads its registry. Resets the open-file table.
void SetWorldRoot(const std::string& hostFolder);
// The root in use; when none was set, $DAROVAD_WORLD or ./world is taken.
const std::string& WorldRoot();

// The host path of a Windows-form path: drive letters become folders and every
// existing component is matched without regard to case. "" when the text is
// no absolute drive path (relative texts are taken from the current directory).
std::string HostPathOf(const std::string& windowsPath);

// The world's time zone, as minutes to add to local time to get UTC (the
// platform's bias: -60 for UTC+1). 0 when never set.
void SetWorldTimeZoneBias(int minutes);

// Drive types of the world: a drive whose folder exists is fixed; this marks
// a letter with another type (for instance removable) for tests.
void SetWorldDriveType(char letter, unsigned type);

// The running program as the world sees it (default C:\setup\DARovad.exe,
// version 1.2.0.1), for native programs and tests.
struct ModuleVersion;
void SetWorldOwnModule(const std::string& windowsPath, const ModuleVersion& version);
// The command line OwnCommandLine gives (the program's own name first).
void SetWorldCommandLine(const std::string& line);
// A text of that program's version resource (at first those of the product's
// own: ProductName "DARovad", LegalCopyright "Copyright (C) 2026 DARovad
// Project"); "" takes it away.
void SetWorldVersionString(const std::string& name, const std::string& text);

// Folders under which the world refuses to create or change anything, as a
// folder the user has no right to write to (the world runs as root natively,
// where permissions would not stop it). "" clears the list.
void DenyWorldWrites(const std::string& windowsFolder);
// True when the host path lies in a folder given to DenyWorldWrites.
bool WorldWritesDenied(std::string_view hostPath);

// The program's resources of a type, as OwnModuleResources gives them; an
// empty list removes them.
void SetWorldResources(const std::string& type, const std::vector<std::string>& resources);
// The string table the world's program carries (all "" at first).
void SetWorldResourceString(int id, const std::string& text);

// For fuzzing: the world's files kept in memory from now on, starting empty
// (call before SetWorldRoot), or on the disk again. Names and paths behave as
// on the disk; the product and the tests keep the disk.
void SetWorldFilesInMemory(bool inMemory);
// In memory: the host paths changed since the last call (folders made or
// removed, files opened for writing, renamed (both names) or deleted, modes
// changed), so that a fuzz target can check where every write went.
std::vector<std::string> TakeWorldHostChanges();
// Leaves out of those the changes at or below hostFolder (a plain absolute
// path), the place a target expects its writes; "" keeps them all again.
void IgnoreWorldHostChangesUnder(const std::string& hostFolder);
// The world file handles open now (OpenFileHandle's, not yet closed).
size_t OpenWorldFileCount();
// Every file and folder below hostFolder, as host paths, wherever the files are kept.
std::vector<std::string> WorldHostEntriesUnder(const std::string& hostFolder);
// Removes hostFolder with everything below it; false when something stayed.
bool RemoveWorldHostTree(const std::string& hostFolder);
// Writes a whole file at hostPath (made or emptied first), last written at
// the given second since 1970: a target's starting state, put in place
// without the mapping and the checks of the Windows calls.
bool PutWorldHostFile(const std::string& hostPath, const std::string& contents, int64_t writtenSeconds);

// For tests of a file that changes while it is read: action runs once, just
// before the next ReadFileAt of the world reads anything, and is forgotten.
void BeforeNextWorldRead(std::function<void()> action);

// The paths ScheduleDeleteAtRestart was given, in order, as given; the world
// never restarts, so they stay.
std::vector<std::string> WorldRestartDeletes();
