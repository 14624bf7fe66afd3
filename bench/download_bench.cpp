// download_bench.cpp: one file fetched by DownloadFile over the real socket control, timed for tools/bench beside curl.
//
// download_bench URL FOLDER: FOLDER (Windows form, ending with "\") is the
// install folder, so the file lands in FOLDER\download\...; an old copy there is
// deleted first so that the whole file is fetched. Prints one line, separated
// by tabs: "download", platform, bytes of the file, seconds, the local path.
// Exit status 1 when no file came.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_download.h"

namespace {

#ifdef _WIN32
const char kPlatform[] = "win32 (Wine)";
#else
const char kPlatform[] = "native";
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: download_bench URL FOLDER\\\n");
    return 2;
  }
  const std::string url = argv[1];
  const std::string folder = BenchInstallFolder(argv[2]);

  SetupMain window;
  PrepareBenchWindow(window, folder, url);

  auto start = std::chrono::steady_clock::now();
  std::string path = window.DownloadFile(url);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long long bytes = path.empty() ? -1 : LengthOf(path);
  std::printf("download\t%s\t%lld\t%.6f\t%s\n", kPlatform, bytes, seconds, path.c_str());
  window.Hide();
  return bytes > 0 ? 0 : 1;
}
