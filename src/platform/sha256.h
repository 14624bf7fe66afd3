// sha256.h: SHA-256 from the platform (CNG in the Windows build, libcrypto elsewhere), fed in pieces.
//
// A pinned download hashes its body while it arrives, so a hash lives as long
// as a transfer and takes the pieces as they come. The platform may refuse
// (no provider, out of memory): the hash then reports failure at Finish, and a
// caller treats that as bytes that do not match.
#pragma once
#include <cstddef>
#include <cstdint>

struct Sha256Digest {
  uint8_t bytes[32] = {};
};

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(const void* data, size_t size);
  // The digest of everything added since the start or the last Finish or
  // Reset; the hash is empty again afterwards. False when the platform failed.
  bool Finish(Sha256Digest* digest);
  // Forgets what was added.
  void Reset();

 private:
  struct Context;
  Context* context_;
};
