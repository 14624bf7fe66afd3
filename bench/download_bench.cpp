// download_bench.cpp: one file fetched by DownloadFile over the real socket control, timed for tools/bench beside curl.
//
// download_bench URL FOLDER: FOLDER (Windows form, ending with "\") is the
// install folder, so the file lands in FOLDER\download\...; an old copy there is
// deleted first so that the whole file is fetched. Prints one line, separated
// by tabs: "download", platform, bytes of the file, seconds, the local path.
// Exit status 1 when no file came.
#include <cstdio>
#include <string>

#include "bench_download.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: download_bench URL FOLDER\\\n");
    return 2;
  }
  const std::string url = argv[1];
  const std::string folder = BenchInstallFolder(argv[2]);

  SetupMain window;
  PrepareBenchWindow(window, folder, url);
  return TimedDownload(window, "download", url);
}
