// bench_download.h: the shown wizard a download benchmark fetches through, the length of what it fetched, and the timed fetch.
#pragma once
#include <chrono>
#include <cstdio>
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
// proxy, aimed at url's path; what the cache holds of the file stays. The
// download page is shown with its bars, as during a user's install run, so
// that what a download costs includes the drawing a user sees.
inline void AimBenchWindow(SetupMain& window, const std::string& folder, const std::string& url) {
  SetupSettings.UserAgentLine = "User-Agent: DARovad/bench\r\n";
  window.Show();
  window.InstallPath->SetCaption(folder);
  window.UseProxy->SetValue(0);
  window.OfflineInstall->SetValue(0);
  window.SetupStep[0]->SetVisible(false);
  window.SetupStep[2]->SetVisible(true);
  window.ProgressFile->SetVisible(true);
  window.ProgressTotal->SetVisible(true);
  window.Transfer.TargetFile = UrlPathPart(url);
}

// As AimBenchWindow, and an old copy of the file is deleted first so that the
// whole file is fetched.
inline void PrepareBenchWindow(SetupMain& window, const std::string& folder, const std::string& url) {
  AimBenchWindow(window, folder, url);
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

#ifdef _WIN32
constexpr char kBenchPlatform[] = "win32 (Wine)";
#else
constexpr char kBenchPlatform[] = "native";
#endif

// DownloadFile of url through the prepared window, timed, with the file's pin
// when one is given; prints one line, separated by tabs: kind, platform, bytes
// of the file, seconds, the local path. The exit status for main: 1 when no
// file came, or a pinned one was not delivered (its bytes then count as -1).
inline int TimedDownload(SetupMain& window, const char* kind, const std::string& url,
                         const FilePin& pin = FilePin()) {
  SetupSettings.InstallSucceeded = true;
  auto start = std::chrono::steady_clock::now();
  std::string path = window.DownloadFile(url, pin);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long long bytes = path.empty() || (pin.kind != kNotPinned && !SetupSettings.InstallSucceeded) ? -1 : LengthOf(path);
  std::printf("%s\t%s\t%lld\t%.6f\t%s\n", kind, kBenchPlatform, bytes, seconds, path.c_str());
  window.Hide();
  return bytes > 0 ? 0 : 1;
}
