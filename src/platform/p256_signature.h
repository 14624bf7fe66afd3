// p256_signature.h: ECDSA over P-256 with SHA-256, from the platform (CNG in the Windows build, libcrypto natively).
//
// The wizard only verifies; making keys and signing serve the publisher's
// tool. Keys and signatures are raw big-endian numbers, the form both
// platforms import and export without any encoding of their own.
#pragma once
#include <cstdint>

#include "platform/sha256.h"

struct P256PublicKey {
  uint8_t point[64] = {};  // X then Y, 32 bytes each
};

struct P256PrivateKey {
  uint8_t scalar[32] = {};
  P256PublicKey publicKey;
};

struct P256Signature {
  uint8_t rs[64] = {};  // r then s, 32 bytes each
};

// True only when the signature over the digest was made with the key's
// private half; a point off the curve, a zero or out-of-range r or s, or a
// platform without ECDSA all give false.
bool P256Verify(const P256PublicKey& key, const Sha256Digest& digest, const P256Signature& signature);

// A new key pair from the platform's random source.
bool P256Generate(P256PrivateKey* key);

bool P256Sign(const P256PrivateKey& key, const Sha256Digest& digest, P256Signature* signature);
