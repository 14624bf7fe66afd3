// catalogue_signature_bench.cpp: times checking a large catalogue against its signature, as the wizard does once per run.
//
// Usage: catalogue_signature_bench FOLDER [RUNS]. FOLDER holds what
// tests/fixtures/signature/make_signatures.sh makes: catalogue.ini, signed
// by OpenSSL's command line, its signature (catalogue-rs.hex) and key
// (key-point.hex). The first check in the process is timed on its own, since
// it loads the platform's providers and the wizard makes only one; then RUNS
// more checks, each beside a SHA-256 of the same bytes alone. One line per
// timing: "run", what, platform, milliseconds, the run's number, separated
// by tabs; tools/bench-signature turns them into a table of medians.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/catalogue_signature.h"
#include "text/hex_text.h"

namespace {

#ifdef _WIN32
const char kPlatform[] = "win32 (Wine)";
#else
const char kPlatform[] = "native";
#endif

bool ReadFile(const std::string& path, std::string* contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in.good()) return false;
  contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

template <typename Work>
double Milliseconds(Work work) {
  auto start = std::chrono::steady_clock::now();
  work();
  std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

void Report(const char* what, double milliseconds, int run) {
  std::printf("run\t%s\t%s\t%.3f\t%d\n", what, kPlatform, milliseconds, run);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [RUNS]\n", argv[0]);
    return 2;
  }
  std::string folder = std::string(argv[1]) + "/";
  int runs = argc > 2 ? std::atoi(argv[2]) : 10;
  if (runs < 1) runs = 1;
  std::string catalogue, point, rs;
  CatalogueSignature signature;
  std::vector<P256PublicKey> keys(1);
  if (!ReadFile(folder + "catalogue.ini", &catalogue) || !ReadFile(folder + "key-point.hex", &point) ||
      !ReadFile(folder + "catalogue-rs.hex", &rs) || !ReadHexText(point, keys[0].point, sizeof keys[0].point) ||
      !ReadHexText(rs, signature.signature.rs, sizeof signature.signature.rs)) {
    std::fprintf(stderr, "cannot read the signed catalogue in %s\n", folder.c_str());
    return 1;
  }
  signature.keyId = PublisherKeyId(keys[0]);
  const std::string text = CatalogueSignatureText(signature);
  std::printf("catalogue\t%zu bytes\n", catalogue.size());

  bool good = true;
  auto check = [&] { good = CheckCatalogueSignature(catalogue, &text, keys) == kSignatureGood && good; };
  Report("CheckCatalogueSignature, first in the process", Milliseconds(check), 1);
  for (int run = 1; run <= runs; ++run) {
    Report("CheckCatalogueSignature, again", Milliseconds(check), run);
    Sha256Digest digest;
    Report("SHA-256 of the catalogue alone", Milliseconds([&] {
             Sha256 hash;
             hash.Add(catalogue.data(), catalogue.size());
             good = hash.Finish(&digest) && good;
           }),
           run);
  }
  std::printf("verified\t%s\n", good ? "yes" : "NO");
  return good ? 0 : 1;
}
