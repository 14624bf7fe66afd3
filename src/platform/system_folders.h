// system_folders.h: the platform's well-known folders, drives and path forms.
#pragma once
#include <cstdint>
#include <string>

// The Windows folder and the system folder as the platform reports them
// (normally without a trailing backslash); "" on failure.
std::string PlatformWindowsDirectory();
std::string PlatformSystemDirectory();
// The folder for temporary files (the user's %TEMP%), with its trailing
// backslash; "" on failure.
std::string PlatformTempDirectory();

// Drive type codes of the platform.
const uint32_t kDriveUnknown = 0;
const uint32_t kDriveNoRootDir = 1;
const uint32_t kDriveRemovable = 2;
const uint32_t kDriveFixed = 3;
const uint32_t kDriveRemote = 4;
const uint32_t kDriveCdRom = 5;
const uint32_t kDriveRamDisk = 6;
// The type of the drive whose root is given ("C:\").
uint32_t PlatformDriveType(const std::string& root);

// The long form of an existing path; false when the platform call fails.
// Any length comes back; callers apply their own buffer rules.
bool PlatformLongPathName(const std::string& path, std::string* longPath);

// The process's current directory ("" on failure) and setting it.
std::string PlatformCurrentDirectory();
bool PlatformSetCurrentDirectory(const std::string& path);
