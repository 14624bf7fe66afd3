// zip_archive_io.h: minizip's file access routed through the platform's file calls.
#pragma once
#include <string>

#include "unzip.h"

// Opens an archive for reading through OpenFileHandle and ReadFileAt, so that
// paths mean what they mean everywhere else in the program (natively, inside
// the Windows-shaped world). nullptr when the file is no readable zip archive.
unzFile OpenZipArchive(const std::string& path);
// True when the file opens as a zip archive (its central directory reads).
bool IsReadableZipArchive(const std::string& path);
