// unique_file_name.h: the first numbered file name that is not taken yet.
#pragma once
#include <string>

// stem + "[" + n + "]" + extension for the smallest n = 0, 1, 2, ... that names
// no existing file (a folder of that name does not count). The extension
// carries its leading dot; the stem may hold a folder ("C:\x\DARovad").
std::string UniqueFileName(const std::string& stem, const std::string& extension);
