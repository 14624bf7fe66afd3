// https_download_bench.cpp: one file fetched by DownloadFile over https (TLS by the system), timed for tools/bench-https beside curl.
//
// https_download_bench URL FOLDER CA: CA is a DER certificate file (Windows
// form) that is added to the machine's trusted roots for the run and taken out
// again; FOLDER (Windows form, ending with "\") is the install folder, an old
// copy of the file there is deleted first. Prints one line, separated by tabs:
// "download", platform, bytes of the file, seconds, the local path. Exit status
// 1 when no file came (natively always: there is no TLS).
#ifdef _WIN32
#include "../tests/win32/machine_roots_win32.h"
#endif

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_download.h"
#include "platform/file_system.h"

namespace {

#ifdef _WIN32
const char kPlatform[] = "win32 (Wine)";

// Added before any certificate is checked. The result is the DER text, ""
// when the root could not be trusted.
std::string TrustRoot(const std::string& path) {
  std::string der;
  if (!ReadWholeFile(path, &der) || !TrustMachineRoot(der)) return "";
  return der;
}

void ForgetRoot(const std::string& der) { DistrustMachineRoot(der); }
#else
const char kPlatform[] = "native";
std::string TrustRoot(const std::string&) { return ""; }
void ForgetRoot(const std::string&) {}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: https_download_bench URL FOLDER\\ CA.der\n");
    return 2;
  }
  const std::string url = argv[1];
  const std::string folder = BenchInstallFolder(argv[2]);
  const std::string root = TrustRoot(argv[3]);

  SetupMain window;
  PrepareBenchWindow(window, folder, url);
  window.DownloadOnly->SetValue(1);

  long long bytes = -1;
  double seconds = 0;
  std::string path;
  // Natively the connection fails and the wizard would ask the user.
  if (!root.empty()) {
    auto start = std::chrono::steady_clock::now();
    path = window.DownloadFile(url);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bytes = path.empty() ? -1 : LengthOf(path);
  }
  std::printf("download\t%s\t%lld\t%.6f\t%s\n", kPlatform, bytes, seconds, path.c_str());
  window.Hide();
  ForgetRoot(root);
  return bytes > 0 ? 0 : 1;
}
