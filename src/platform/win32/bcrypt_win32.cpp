// bcrypt_win32.cpp: bcrypt.dll's functions and providers, loaded once for the process.
#include "platform/win32/bcrypt_win32.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/quiet_errors_win32.h"

namespace {

// Stores what GetProcAddress returns, so a missing export becomes a null member. Nothing checks
// here that the name fits the member's type: each pair in Load must match.
template <typename Function>
void Find(HMODULE module, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

BcryptFunctions* Load() {
  HMODULE module;
  {
    // The inner scope limits quiet to the LoadLibraryA call.
    QuietSystemErrors quiet;
    module = LoadLibraryA("bcrypt.dll");
  }
  if (module == nullptr) return nullptr;
  // Static storage keeps the returned pointer valid for the whole process. The module is not freed
  // here either, since the looked-up addresses would dangle.
  static BcryptFunctions functions;
  Find(module, "BCryptOpenAlgorithmProvider", &functions.openAlgorithmProvider);
  Find(module, "BCryptGetProperty", &functions.getProperty);
  Find(module, "BCryptCreateHash", &functions.createHash);
  Find(module, "BCryptHashData", &functions.hashData);
  Find(module, "BCryptFinishHash", &functions.finishHash);
  Find(module, "BCryptDestroyHash", &functions.destroyHash);
  Find(module, "BCryptImportKeyPair", &functions.importKeyPair);
  Find(module, "BCryptVerifySignature", &functions.verifySignature);
  Find(module, "BCryptSignHash", &functions.signHash);
  Find(module, "BCryptGenerateKeyPair", &functions.generateKeyPair);
  Find(module, "BCryptFinalizeKeyPair", &functions.finalizeKeyPair);
  Find(module, "BCryptExportKey", &functions.exportKey);
  Find(module, "BCryptDestroyKey", &functions.destroyKey);
  return &functions;
}

}  // namespace

const BcryptFunctions* Bcrypt() {
  // The static initialiser runs Load once even when several threads arrive together. A failed load
  // is remembered as null and not tried again.
  static const BcryptFunctions* functions = Load();
  return functions;
}

BCRYPT_ALG_HANDLE BcryptProvider(LPCWSTR algorithm) {
  static std::mutex lock;
  static std::vector<std::pair<std::wstring, BCRYPT_ALG_HANDLE>> opened;
  // Held across the search and the opening, so two threads asking for the same algorithm cannot
  // both open it.
  std::lock_guard<std::mutex> hold(lock);
  for (const auto& entry : opened) {
    // Compares the text, not the pointer, so equal names from different places share one handle.
    if (entry.first == algorithm) return entry.second;
  }
  const BcryptFunctions* functions = Bcrypt();
  BCRYPT_ALG_HANDLE handle = nullptr;
  if (functions == nullptr || functions->openAlgorithmProvider == nullptr ||
      functions->openAlgorithmProvider(&handle, algorithm, nullptr, 0) != 0) {
    handle = nullptr;
  }
  // A failure is stored as null too, and later calls for that name return null from the loop
  // above.
  opened.emplace_back(algorithm, handle);
  return handle;
}
