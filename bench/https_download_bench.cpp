// https_download_bench.cpp: one file fetched by DownloadFile over https (TLS by the system), timed for tools/bench-https beside curl.
//
// https_download_bench URL FOLDER CA: CA is a DER certificate file (Windows
// form) that is added to the machine's trusted roots for the run and taken out
// again; FOLDER (Windows form, ending with "\") is the install folder, an old
// copy of the file there is deleted first. Prints one line, separated by tabs:
// "download", platform, bytes of the file, seconds, the local path. Exit status
// 1 when no file came (natively always: there is no TLS).
#ifdef _WIN32
#include <windows.h>
#include <wincrypt.h>
#endif

#include <chrono>
#include <cstdio>
#include <string>

#include "app/setup_main.h"
#include "app/setup_settings.h"
#include "installer/file_helpers.h"
#include "platform/file_system.h"
#include "transfer/url_text.h"

namespace {

#ifdef _WIN32
const char kPlatform[] = "win32 (Wine)";

// The root as it stands in the machine's roots; nullptr when it is not there.
PCCERT_CONTEXT FindRoot(HCERTSTORE store, const std::string& der) {
  PCCERT_CONTEXT wanted = CertCreateCertificateContext(
      X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), static_cast<DWORD>(der.size()));
  if (wanted == nullptr) return nullptr;
  PCCERT_CONTEXT found =
      CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted, nullptr);
  CertFreeCertificateContext(wanted);
  return found;
}

// Added before any certificate is checked (Wine's chain engine reads the
// roots once), and without keeping a context of it: Wine writes the store out
// only when its last reference goes. The result is the DER text, "" when the
// root could not be trusted.
std::string TrustRoot(const std::string& path) {
  std::string der;
  if (!ReadWholeFile(path, &der) || der.empty()) return "";
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "ROOT");
  if (store == 0) return "";
  CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                   static_cast<DWORD>(der.size()), CERT_STORE_ADD_USE_EXISTING, nullptr);
  PCCERT_CONTEXT found = FindRoot(store, der);
  if (found == nullptr) der.clear();
  if (found != nullptr) CertFreeCertificateContext(found);
  CertCloseStore(store, 0);
  return der;
}

void ForgetRoot(const std::string& der) {
  if (der.empty()) return;
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "ROOT");
  if (store == 0) return;
  PCCERT_CONTEXT found = FindRoot(store, der);
  if (found != nullptr) CertDeleteCertificateFromStore(found);
  CertCloseStore(store, 0);
}
#else
const char kPlatform[] = "native";
std::string TrustRoot(const std::string&) { return ""; }
void ForgetRoot(const std::string&) {}
#endif

long long LengthOf(const std::string& path) {
  FileOwner file(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  return file.IsOpen() ? static_cast<long long>(FileLengthOf(file.get())) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: https_download_bench URL FOLDER\\ CA.der\n");
    return 2;
  }
  const std::string url = argv[1];
  std::string folder = argv[2];
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  EnsureFolder(folder);
  const std::string root = TrustRoot(argv[3]);

  SetupSettings.UserAgentLine = "User-Agent: DARovad/bench\r\n";
  SetupMain window;
  window.Show();
  window.InstallPath->SetCaption(folder);
  window.UseProxy->SetValue(0);
  window.OfflineInstall->SetValue(0);
  window.DownloadOnly->SetValue(1);
  window.Transfer.TargetFile = UrlPathPart(url);

  std::string cached = folder + "download" + UrlPathPart(url);
  for (char& c : cached)
    if (c == '/') c = '\\';
  DeleteOneFile(cached);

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
