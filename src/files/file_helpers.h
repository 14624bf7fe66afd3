// file_helpers.h: small, total operations on path texts and on the file system.
// Only the backslash separates components here; folder results end with one.
#pragma once
#include <cstdint>
#include <string>

bool FileExists(const std::string& path);    // attributes readable, directory bit clear
bool FolderExists(const std::string& path);  // attributes readable, directory bit set
// The path with a trailing backslash; missing folders along it are created
// (errors ignored, the outcome not verified).
std::string EnsureFolder(const std::string& path);
std::string DirectoryPart(const std::string& path);  // up to the last backslash, or ""
std::string FileNamePart(const std::string& path);   // after the last backslash
std::string ToBackslashes(const std::string& text);
// True when the path begins with a drive letter, a colon and a backslash.
bool StartsWithDriveRoot(const std::string& path);
// True when some backslash-separated part of the path is "." or "..": such a
// path may name a place other than the one it spells.
bool HasDotPart(const std::string& path);
// The long form of an existing path, else the input unchanged (also when the
// long form would not fit the platform's 255-character result buffer).
std::string LongPathName(const std::string& path);
std::string WindowsFolder();  // with a trailing backslash; "" on failure
std::string SystemFolder();   // with a trailing backslash; "" on failure
// The text before its first NUL; the whole text when it holds none.
std::string TrimAtNul(const std::string& text);
// Drive type code of drive n (0 is "A"); numbers beyond A to Z have no root (1).
int16_t DriveTypeOf(int16_t n);
// Root of the first fixed drive ("C:\" when there is none).
std::string FirstFixedDrive();
