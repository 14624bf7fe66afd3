// posix_world_internal.h: what the posix platform's files share among themselves.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>

// Loads the registry store of the world at root (registry.dat there); a world
// without one gets the values a new Windows installation has.
void LoadWorldRegistry(const std::string& root);

// Time-zone bias of the world in minutes (UTC = local + bias).
int WorldTimeZoneBias();

// Forgets every open file (a new world starts with none).
void ResetOpenFiles();
// The host descriptor behind an open world file handle; -1 when it is not open.
int HostDescriptorOf(intptr_t file);

// The world's current directory, in Windows form ("C:\" at the start).
const std::string& WorldCurrentDirectory();
void SetWorldCurrentDirectory(const std::string& windowsPath);

// Drive type set for a letter by SetWorldDriveType; 0 when none was set.
unsigned WorldDriveTypeOverride(char letter);

// Windows-form path made absolute and normalised (separators, "." and ".."
// components, trailing dots and spaces of names); "" when it is no valid
// local drive path.
std::string WorldFullPath(const std::string& windowsPath);

// HostPathOf into a buffer of the calling thread, good until the thread's
// next mapping: for the file calls, which map a path on every call and need
// it only while they run.
const std::string& HostPathInPlace(const std::string& windowsPath);
// stat() of a world path: the path as written first, then matched without
// regard to case. False when it does not exist.
bool StatWorldPath(const std::string& windowsPath, struct stat* info);
