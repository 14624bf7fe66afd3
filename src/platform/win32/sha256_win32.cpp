// sha256_win32.cpp: Sha256 over CNG (bcrypt.dll, Vista and later).
#include "platform/sha256.h"

#include <vector>

#include "platform/win32/bcrypt_win32.h"

namespace {

// Computes SHA-256 piece by piece with a CNG hash object. The provider and its function pointers
// are loaded once and shared by all Sha256 objects, while each object's Context holds its own hash
// handle and memory. The constructor starts a hash, Add feeds it, and Finish gives the digest and
// starts a fresh one. Errors during Add are only remembered, so Finish is where the caller learns
// of them.
struct Provider {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  DWORD objectSize = 0;
  decltype(&BCryptCreateHash) createHash = nullptr;
  decltype(&BCryptHashData) hashData = nullptr;
  decltype(&BCryptFinishHash) finishHash = nullptr;
  decltype(&BCryptDestroyHash) destroyHash = nullptr;
};

const Provider* LoadProvider() {
  static Provider provider;
  const BcryptFunctions* functions = Bcrypt();
  if (functions == nullptr || !functions->getProperty || !functions->createHash || !functions->hashData ||
      !functions->finishHash || !functions->destroyHash) {
    return nullptr;
  }
  BCRYPT_ALG_HANDLE algorithm = BcryptProvider(BCRYPT_SHA256_ALGORITHM);
  if (algorithm == nullptr) return nullptr;
  ULONG got = 0;
  // Vista wants the hash object's memory from the caller.
  if (functions->getProperty(algorithm, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&provider.objectSize),
                             sizeof provider.objectSize, &got, 0) != 0) {
    return nullptr;
  }
  provider.createHash = functions->createHash;
  provider.hashData = functions->hashData;
  provider.finishHash = functions->finishHash;
  provider.destroyHash = functions->destroyHash;
  provider.algorithm = algorithm;
  return &provider;
}

const Provider* TheProvider() {
  // The static keeps a null result too, so a failed load is not tried again while the program
  // runs.
  static const Provider* provider = LoadProvider();
  return provider;
}

}  // namespace

struct Sha256::Context {
  const Provider* provider = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // CNG works inside this memory for as long as the hash lives, so the hash must be destroyed
  // before the vector is resized or freed.
  std::vector<UCHAR> object;
  bool failed = false;

  void Start() {
    provider = TheProvider();
    failed = provider == nullptr;
    if (failed) return;
    object.resize(provider->objectSize);
    failed = provider->createHash(provider->algorithm, &hash, object.data(), static_cast<ULONG>(object.size()),
                                  nullptr, 0, 0) != 0;
    // Keeps Stop from destroying a handle that was never made.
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
    // CNG takes the length as a 32-bit ULONG, so large input goes in pieces of at most 1 GiB: 2.5
    // GiB becomes 1, 1 and 0.5.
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
  // A finished CNG hash takes no more data, so a new one is started. This also clears an earlier
  // failure, unless starting fails again.
  Reset();
  return ok;
}

void Sha256::Reset() {
  context_->Stop();
  context_->Start();
}
