// bench_download.h: the shown wizard a download benchmark fetches through, and the length of what it fetched.
#pragma once
#include <string>

#include "forms/setup_main.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "transfer/url_text.h"

// The FOLDER argument as an install folder ending with "\", made when missing.
inline std::string BenchInstallFolder(const std::string& argument) {
  std::string folder = argument;
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  EnsureFolder(folder);
  return folder;
}

// Shows the window with folder as its install folder, online and without a
// proxy, aimed at url's path; an old copy of the file there is deleted first
// so that the whole file is fetched.
inline void PrepareBenchWindow(SetupMain& window, const std::string& folder, const std::string& url) {
  SetupSettings.UserAgentLine = "User-Agent: DARovad/bench\r\n";
  window.Show();
  window.InstallPath->SetCaption(folder);
  window.UseProxy->SetValue(0);
  window.OfflineInstall->SetValue(0);
  window.Transfer.TargetFile = UrlPathPart(url);

  std::string cached = folder + "download" + UrlPathPart(url);
  for (char& c : cached)
    if (c == '/') c = '\\';
  DeleteOneFile(cached);
}

// The file's length in bytes; -1 when it cannot be opened.
inline long long LengthOf(const std::string& path) {
  FileOwner file(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  return file.IsOpen() ? static_cast<long long>(FileLengthOf(file.get())) : -1;
}
