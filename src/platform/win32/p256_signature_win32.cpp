// p256_signature_win32.cpp: ECDSA P-256 over CNG (bcrypt.dll, Vista and later), keys as ECC blobs, signatures as raw r then s.
#include "platform/p256_signature.h"

#include <cstring>

#include "platform/win32/bcrypt_win32.h"

namespace {

// Verifies, generates and signs with P-256 keys through function pointers that may be absent, so
// each operation first gets the table and provider from Ecdsa and returns false without them.
// Verifying and signing turn raw key numbers into a CNG handle with Import; generating goes the
// other way and copies the numbers out of an exported blob. A KeyOwner destroys the handle on
// whichever path the function returns.
const ULONG kCoordinate = 32;

// A key blob: the header CNG reads, then X, Y and, for a private key, d.
struct KeyBlob {
  BCRYPT_ECCKEY_BLOB header;
  // Room for the private form, 96 bytes; a public key fills only the first 64.
  UCHAR numbers[3 * kCoordinate];
};

class KeyOwner {
 public:
  explicit KeyOwner(const BcryptFunctions* functions) : functions_(functions) {}
  ~KeyOwner() {
    if (key_ != nullptr) functions_->destroyKey(key_);
  }
  KeyOwner(const KeyOwner&) = delete;
  KeyOwner& operator=(const KeyOwner&) = delete;
  // For an owner that is still empty: a second handle written here would replace the first without
  // destroying it.
  BCRYPT_KEY_HANDLE* Receive() { return &key_; }
  BCRYPT_KEY_HANDLE get() const { return key_; }

 private:
  const BcryptFunctions* functions_;
  BCRYPT_KEY_HANDLE key_ = nullptr;
};

// The functions and provider every operation needs; null when the platform has no ECDSA.
const BcryptFunctions* Ecdsa(BCRYPT_ALG_HANDLE* algorithm) {
  const BcryptFunctions* functions = Bcrypt();
  // Checked here because KeyOwner's destructor calls destroyKey without testing the pointer.
  if (functions == nullptr || !functions->destroyKey) return nullptr;
  *algorithm = BcryptProvider(BCRYPT_ECDSA_P256_ALGORITHM);
  return *algorithm != nullptr ? functions : nullptr;
}

// A null scalar imports the public half only; otherwise magic, blob type and size all switch to
// the private form together.
bool Import(const BcryptFunctions* functions, BCRYPT_ALG_HANDLE algorithm, const P256PublicKey& publicKey,
            const uint8_t* scalar, KeyOwner* key) {
  if (!functions->importKeyPair) return false;
  KeyBlob blob;
  blob.header.dwMagic = scalar != nullptr ? BCRYPT_ECDSA_PRIVATE_P256_MAGIC : BCRYPT_ECDSA_PUBLIC_P256_MAGIC;
  blob.header.cbKey = kCoordinate;
  std::memcpy(blob.numbers, publicKey.point, 2 * kCoordinate);
  // The size must match the form: header plus 64 bytes for a public key, plus 32 more for d.
  ULONG size = sizeof blob.header + 2 * kCoordinate;
  if (scalar != nullptr) {
    std::memcpy(blob.numbers + 2 * kCoordinate, scalar, kCoordinate);
    size += kCoordinate;
  }
  bool imported = functions->importKeyPair(algorithm, nullptr,
                                           scalar != nullptr ? BCRYPT_ECCPRIVATE_BLOB : BCRYPT_ECCPUBLIC_BLOB,
                                           key->Receive(), reinterpret_cast<PUCHAR>(&blob), size, 0) == 0;
  // Wiped whether or not the import worked, since the stack copy may hold d. A plain memset could
  // be optimized away here.
  SecureZeroMemory(&blob, sizeof blob);
  return imported;
}

}  // namespace

bool P256Verify(const P256PublicKey& key, const Sha256Digest& digest, const P256Signature& signature) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  const BcryptFunctions* functions = Ecdsa(&algorithm);
  if (functions == nullptr || !functions->verifySignature) return false;
  KeyOwner publicKey(functions);
  if (!Import(functions, algorithm, key, nullptr, &publicKey)) return false;
  // CNG takes non-const pointers, so it gets copies of the caller's digest and signature.
  Sha256Digest hashed = digest;
  P256Signature signed_ = signature;
  // A wrong signature and a failed call both give a nonzero status, so false does not tell them
  // apart.
  return functions->verifySignature(publicKey.get(), nullptr, hashed.bytes, sizeof hashed.bytes, signed_.rs,
                                    sizeof signed_.rs, 0) == 0;
}

bool P256Generate(P256PrivateKey* key) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  const BcryptFunctions* functions = Ecdsa(&algorithm);
  if (functions == nullptr || !functions->generateKeyPair || !functions->finalizeKeyPair || !functions->exportKey) {
    return false;
  }
  KeyOwner made(functions);
  // CNG cannot use a generated pair until it is finalized. If finalizing fails, the owner still
  // destroys the handle.
  if (functions->generateKeyPair(algorithm, made.Receive(), 256, 0) != 0 ||
      functions->finalizeKeyPair(made.get(), 0) != 0) {
    return false;
  }
  KeyBlob blob;
  ULONG got = 0;
  bool exported = functions->exportKey(made.get(), nullptr, BCRYPT_ECCPRIVATE_BLOB, reinterpret_cast<PUCHAR>(&blob),
                                       sizeof blob, &got, 0) == 0 &&
                  got == sizeof blob && blob.header.dwMagic == BCRYPT_ECDSA_PRIVATE_P256_MAGIC &&
                  blob.header.cbKey == kCoordinate;
  // The caller's key is written only after size, magic and coordinate length have matched, so a
  // failure leaves it unchanged.
  if (exported) {
    std::memcpy(key->publicKey.point, blob.numbers, 2 * kCoordinate);
    std::memcpy(key->scalar, blob.numbers + 2 * kCoordinate, kCoordinate);
  }
  SecureZeroMemory(&blob, sizeof blob);
  return exported;
}

bool P256Sign(const P256PrivateKey& key, const Sha256Digest& digest, P256Signature* signature) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  const BcryptFunctions* functions = Ecdsa(&algorithm);
  if (functions == nullptr || !functions->signHash) return false;
  KeyOwner privateKey(functions);
  if (!Import(functions, algorithm, key.publicKey, key.scalar, &privateKey)) return false;
  Sha256Digest hashed = digest;
  P256Signature made;
  ULONG got = 0;
  // The raw signature is r and s at 32 bytes each, so any other length is refused.
  if (functions->signHash(privateKey.get(), nullptr, hashed.bytes, sizeof hashed.bytes, made.rs, sizeof made.rs, &got,
                          0) != 0 ||
      got != sizeof made.rs) {
    return false;
  }
  // CNG need not check that d belongs to the point it was given with; a
  // signature its own public half refuses is no signature.
  if (!P256Verify(key.publicKey, digest, made)) return false;
  *signature = made;
  return true;
}
