// file_version_info.h: the fixed file information of a file's version resource, through the platform.
//
// win32/ asks VERSION.DLL; posix/ reads the version resource out of the PE
// file itself. Both give the same bytes for the same file.
#pragma once
#include <string>

// The fixed file-information bytes of the file's version resource, at most 52
// (little-endian, as stored); "" when the file cannot be read, is no PE image
// or has no version resource. Total on any file contents.
std::string ReadFixedFileInfoBytes(const std::string& path);
