// runtime_file.h: whether a runtime component must be fetched, and installing a fetched one.
#pragma once
#include <string>

// True when the runtime file must be downloaded: no file name (the catalogue's
// DllName) is given, no such file stands in the install specification's
// folder, or all seven of its fields are there, the installed file is older
// than field 5's date and field 7's version is greater than the installed
// file's. One whose size or version text cannot be used always asks
// for the download.
bool NeedsRuntimeFile(const std::string& fileName, const std::string& installSpec);
// The install run's question: every runtime file is fetched when the user
// asked to download them even if up to date.
bool ShouldDownloadRuntimeFile(bool noVersionCheck, const std::string& fileName,
                               const std::string& installSpec);
