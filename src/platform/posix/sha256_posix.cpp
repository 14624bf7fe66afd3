// sha256_posix.cpp: Sha256 over OpenSSL's libcrypto.
#include "platform/sha256.h"

#include <openssl/evp.h>

// Feeds bytes into one OpenSSL digest context that is already started on construction. A failure
// in any step sets a flag that makes later Add calls do nothing and surfaces only as false from
// Finish.
struct Sha256::Context {
  EVP_MD_CTX* md = nullptr;
  bool failed = false;
};

namespace {

bool Start(EVP_MD_CTX* md) { return md != nullptr && EVP_DigestInit_ex(md, EVP_sha256(), nullptr) == 1; }

}  // namespace

Sha256::Sha256() : context_(new Context) {
  context_->md = EVP_MD_CTX_new();
  context_->failed = !Start(context_->md);
}

Sha256::~Sha256() {
  EVP_MD_CTX_free(context_->md);
  delete context_;
}

void Sha256::Add(const void* data, size_t size) {
  if (context_->failed || size == 0) return;
  if (EVP_DigestUpdate(context_->md, data, size) != 1) context_->failed = true;
}

bool Sha256::Finish(Sha256Digest* digest) {
  unsigned int length = 0;
  bool ok = !context_->failed && EVP_DigestFinal_ex(context_->md, digest->bytes, &length) == 1 &&
            length == sizeof digest->bytes;
  // Restarts even after a failure, so the object can hash the next message.
  Reset();
  return ok;
}

void Sha256::Reset() { context_->failed = !Start(context_->md); }
