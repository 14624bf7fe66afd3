// download_bench.cpp: one file fetched by DownloadFile over the real socket control, timed for tools/bench beside curl.
//
// download_bench URL FOLDER [SHA256]: FOLDER (Windows form, ending with "\") is
// the install folder, so the file lands in FOLDER\download\...; an old copy
// there is deleted first so that the whole file is fetched. With SHA256 (64 hex
// digits) the file is pinned to it, hashed as it arrives. Prints one line,
// separated by tabs: "download", platform, bytes of the file, seconds, the local
// path. Exit status 1 when no file came or a pinned one did not match.
#include <cstdio>
#include <string>

#include "bench_download.h"
#include "catalogue/file_pins.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: download_bench URL FOLDER\\ [SHA256]\n");
    return 2;
  }
  const std::string url = argv[1];
  const std::string folder = BenchInstallFolder(argv[2]);

  SetupMain window;
  PrepareBenchWindow(window, folder, url);
  return TimedDownload(window, "download", url, argc > 3 ? ReadPinValue(argv[3]) : FilePin());
}
