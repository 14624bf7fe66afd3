// sha256_win32.cpp: Sha256 over CNG (bcrypt.dll, Vista and later).
//
// bcrypt.dll is loaded when first needed rather than linked: the exe still
// starts on a system without it, and only a pinned file then fails to match.
#include "platform/sha256.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

namespace {

typedef NTSTATUS(WINAPI* OpenProviderFn)(BCRYPT_ALG_HANDLE*, LPCWSTR, LPCWSTR, ULONG);
typedef NTSTATUS(WINAPI* GetPropertyFn)(BCRYPT_HANDLE, LPCWSTR, PUCHAR, ULONG, ULONG*, ULONG);
typedef NTSTATUS(WINAPI* CreateHashFn)(BCRYPT_ALG_HANDLE, BCRYPT_HASH_HANDLE*, PUCHAR, ULONG, PUCHAR, ULONG, ULONG);
typedef NTSTATUS(WINAPI* HashDataFn)(BCRYPT_HASH_HANDLE, PUCHAR, ULONG, ULONG);
typedef NTSTATUS(WINAPI* FinishHashFn)(BCRYPT_HASH_HANDLE, PUCHAR, ULONG, ULONG);
typedef NTSTATUS(WINAPI* DestroyHashFn)(BCRYPT_HASH_HANDLE);

// The provider, opened once for the process and never closed.
struct Provider {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  DWORD objectSize = 0;
  CreateHashFn createHash = nullptr;
  HashDataFn hashData = nullptr;
  FinishHashFn finishHash = nullptr;
  DestroyHashFn destroyHash = nullptr;
};

const Provider* TheProvider() {
  static Provider provider;
  static bool tried = false;
  if (tried) return provider.algorithm != nullptr ? &provider : nullptr;
  tried = true;
  HMODULE module = LoadLibraryA("bcrypt.dll");
  if (module == nullptr) return nullptr;
  OpenProviderFn open = reinterpret_cast<OpenProviderFn>(
      reinterpret_cast<void*>(GetProcAddress(module, "BCryptOpenAlgorithmProvider")));
  GetPropertyFn property =
      reinterpret_cast<GetPropertyFn>(reinterpret_cast<void*>(GetProcAddress(module, "BCryptGetProperty")));
  provider.createHash =
      reinterpret_cast<CreateHashFn>(reinterpret_cast<void*>(GetProcAddress(module, "BCryptCreateHash")));
  provider.hashData = reinterpret_cast<HashDataFn>(reinterpret_cast<void*>(GetProcAddress(module, "BCryptHashData")));
  provider.finishHash =
      reinterpret_cast<FinishHashFn>(reinterpret_cast<void*>(GetProcAddress(module, "BCryptFinishHash")));
  provider.destroyHash =
      reinterpret_cast<DestroyHashFn>(reinterpret_cast<void*>(GetProcAddress(module, "BCryptDestroyHash")));
  if (!open || !property || !provider.createHash || !provider.hashData || !provider.finishHash ||
      !provider.destroyHash) {
    return nullptr;
  }
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (open(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return nullptr;
  ULONG got = 0;
  // Vista wants the hash object's memory from the caller.
  if (property(algorithm, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&provider.objectSize),
               sizeof provider.objectSize, &got, 0) != 0) {
    return nullptr;
  }
  provider.algorithm = algorithm;
  return &provider;
}

}  // namespace

struct Sha256::Context {
  const Provider* provider = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::vector<UCHAR> object;
  bool failed = false;

  void Start() {
    provider = TheProvider();
    failed = provider == nullptr;
    if (failed) return;
    object.resize(provider->objectSize);
    failed = provider->createHash(provider->algorithm, &hash, object.data(), static_cast<ULONG>(object.size()),
                                  nullptr, 0, 0) != 0;
    if (failed) hash = nullptr;
  }
  void Stop() {
    if (hash != nullptr) provider->destroyHash(hash);
    hash = nullptr;
  }
};

Sha256::Sha256() : context_(new Context) { context_->Start(); }

Sha256::~Sha256() {
  context_->Stop();
  delete context_;
}

void Sha256::Add(const void* data, size_t size) {
  const UCHAR* bytes = static_cast<const UCHAR*>(data);
  while (!context_->failed && size > 0) {
    ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
    if (context_->provider->hashData(context_->hash, const_cast<UCHAR*>(bytes), piece, 0) != 0) {
      context_->failed = true;
    }
    bytes += piece;
    size -= piece;
  }
}

bool Sha256::Finish(Sha256Digest* digest) {
  bool ok = !context_->failed &&
            context_->provider->finishHash(context_->hash, digest->bytes, sizeof digest->bytes, 0) == 0;
  Reset();
  return ok;
}

void Sha256::Reset() {
  context_->Stop();
  context_->Start();
}
