// wininet_download_bench.cpp: one file fetched by the platform's own HTTP stack (WinINet), timed for tools/bench beside the engine.
//
// wininet_download_bench URL FILE [CA.der]: FILE (Windows form) is written
// with the body in 1 MiB reads; CA, when given, is added to the machine's
// trusted roots for the run and taken out again. Prints one line, separated by
// tabs: "download", platform, bytes written (-1 when the fetch failed),
// seconds from opening the URL to the file closed, the file. Windows tree only.
#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/win32/machine_roots_win32.h"

namespace {

std::string ReadDer(const char* path) {
  std::string der;
  if (FILE* file = std::fopen(path, "rb")) {
    char piece[4096];
    for (size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;) der.append(piece, got);
    std::fclose(file);
  }
  return der;
}

// The whole body into path; the bytes written, -1 on any failure or a status other than 200.
long long Fetch(const char* url, const char* path) {
  HINTERNET session = InternetOpenA("DARovad/bench WinINet", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  // No cache write: the engine writes the file once, so the peer should too.
  HINTERNET request = session ? InternetOpenUrlA(session, url, nullptr, 0,
                                                 INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                                     INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES, 0)
                              : nullptr;
  DWORD status = 0, length = sizeof status;
  long long bytes = -1;
  if (request && HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr) &&
      status == 200) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      std::vector<char> buffer(1 << 20);
      DWORD got = 0, wrote = 0;
      bytes = 0;
      while (bytes >= 0) {
        if (!InternetReadFile(request, buffer.data(), static_cast<DWORD>(buffer.size()), &got)) bytes = -1;
        else if (got == 0) break;
        else if (!WriteFile(file, buffer.data(), got, &wrote, nullptr) || wrote != got) bytes = -1;
        else bytes += got;
      }
      if (!CloseHandle(file)) bytes = -1;
    }
  }
  if (request) InternetCloseHandle(request);
  if (session) InternetCloseHandle(session);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wininet_download_bench URL FILE [CA.der]\n");
    return 2;
  }
  // The test CA joins the roots before the first chain is built (see machine_roots_win32.h).
  std::string root = argc > 3 ? ReadDer(argv[3]) : std::string();
  bool trusted = argc <= 3 || TrustMachineRoot(root);

  auto start = std::chrono::steady_clock::now();
  long long bytes = trusted ? Fetch(argv[1], argv[2]) : -1;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("download\twin32 (Wine)\t%lld\t%.6f\t%s\n", bytes, seconds, argv[2]);
  DistrustMachineRoot(root);
  return bytes > 0 ? 0 : 1;
}
