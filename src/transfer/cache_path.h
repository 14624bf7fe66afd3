// cache_path.h: where a URL path is kept in the download cache.
//
// The cache is the folder download\ inside the install folder, read at the
// moment of each call from the source the window registers.
#pragma once
#include <string>

// Registers where the install folder is read from (the window's InstallPath
// label). Until one is registered, or after nullptr, the install folder is "".
void SetInstallFolderSource(std::string (*source)());
std::string CurrentInstallFolder();

// The install folder with a trailing backslash, then download\.
std::string CacheRoot();
// The local file for a URL path or a local path (a drive form such as D:\x is
// given back). A text that began with "/" and would leave the cache root (a
// component of dots such as "..", a drive form once its leading slashes are
// dropped, or a NUL byte) maps to "". Escapes are not decoded.
std::string UrlToCachePath(const std::string& text);
// Deletes the file only when it lies in the cache: a copy beside the program
// is the user's own and stays.
void DeleteFromCache(const std::string& path);
// The same for the cache of the given install folder (an uninstall, which
// has no window to read it from).
std::string CachePathIn(const std::string& installFolder, const std::string& text);
// The cache folder of a URL path, ending with a backslash, created level by
// level; "" (and nothing created) for a path that would leave the cache root.
std::string EnsureCacheFolder(const std::string& urlPath);
