// zip_extract_bench.cpp: one archive installed as a program archive into a fresh folder, timed for tools/bench-zip beside unzip.
//
// zip_extract_bench ARCHIVE FOLDER: both in Windows form; FOLDER (created when
// missing) should be empty, so that every entry is written. Prints one line,
// separated by tabs: "zip", platform, seconds of the whole walk, the process's
// peak working set in KiB (0 where the platform does not say; natively the
// script measures it from outside). Exit status 1 when the archive or the
// folder is missing afterwards, or the run's success flag was cleared.
#include <chrono>
#include <cstdio>
#include <string>

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "installer/program_archive.h"

#ifdef _WIN32
// Only the benchmark asks Windows for its own peak; psapi's version 2 names
// the call Kernel32 exports, so no extra library is linked.
#define PSAPI_VERSION 2
#include <windows.h>
#include <psapi.h>
#endif

namespace {

#ifdef _WIN32
const char kPlatform[] = "win32 (Wine)";

long long PeakKiB() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long long>(counters.PeakWorkingSetSize / 1024);
}
#else
const char kPlatform[] = "native";

long long PeakKiB() { return 0; }
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zip_extract_bench ARCHIVE FOLDER\\\n");
    return 2;
  }
  const std::string archive = argv[1];
  std::string folder = argv[2];
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  if (!FileExists(archive)) {
    std::fprintf(stderr, "no archive at %s\n", archive.c_str());
    return 1;
  }
  EnsureFolder(folder);
  SetupSettings.InstallSucceeded = true;

  auto start = std::chrono::steady_clock::now();
  InstallProgramArchive(archive, folder, "", "", false);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("zip\t%s\t%.6f\t%lld\n", kPlatform, seconds, PeakKiB());
  return SetupSettings.InstallSucceeded && FolderExists(folder) ? 0 : 1;
}
