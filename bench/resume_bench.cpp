// resume_bench.cpp: DownloadFile continuing the part of a file the cache already holds, timed for tools/bench-links beside curl -C -.
//
// resume_bench URL FOLDER: as download_bench, but the copy in
// FOLDER\download\... is left as it is, so the engine asks for the rest (the
// part must carry the server's Last-Modified, or the engine takes it for stale
// and fetches the file whole). Prints one line, separated by tabs: "resume",
// platform, bytes of the file, seconds, the local path. Exit status 1 when no
// file came.
#include <cstdio>
#include <string>

#include "bench_download.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: resume_bench URL FOLDER\\\n");
    return 2;
  }
  const std::string url = argv[1];
  const std::string folder = BenchInstallFolder(argv[2]);

  SetupMain window;
  AimBenchWindow(window, folder, url);
  return TimedDownload(window, "resume", url);
}
