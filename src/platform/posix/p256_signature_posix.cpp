// p256_signature_posix.cpp: ECDSA P-256 over OpenSSL 3's libcrypto, keys and signatures as raw numbers.
#include "platform/p256_signature.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <memory>
#include <vector>

namespace {

// Checks, makes and uses P-256 keys, turning the callers' raw 32-byte big-endian numbers into
// libcrypto objects and back. P256Verify and P256Sign rebuild their key through ImportKey on each
// call, so no key is kept between calls. Signatures pass through DER on the way, since libcrypto's
// EVP calls take and give that form. The deleter structs tie libcrypto objects to unique_ptr, so
// that early returns free them.
struct FreeKey {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeContext {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct FreeBuilder {
  void operator()(OSSL_PARAM_BLD* builder) const { OSSL_PARAM_BLD_free(builder); }
};
struct FreeParams {
  void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
struct FreeNumber {
  // Wipes the number before freeing it, because it may be a private scalar.
  void operator()(BIGNUM* number) const { BN_clear_free(number); }
};
struct FreeSignature {
  void operator()(ECDSA_SIG* signature) const { ECDSA_SIG_free(signature); }
};
using KeyOwner = std::unique_ptr<EVP_PKEY, FreeKey>;
using ContextOwner = std::unique_ptr<EVP_PKEY_CTX, FreeContext>;
using NumberOwner = std::unique_ptr<BIGNUM, FreeNumber>;

char kGroup[] = "P-256";

// The key from its point (and scalar, for signing), refused unless
// libcrypto's own checks pass: a point on the curve, a scalar in range that
// belongs to the point.
KeyOwner ImportKey(const P256PublicKey& publicKey, const uint8_t* scalar) {
  std::unique_ptr<OSSL_PARAM_BLD, FreeBuilder> builder(OSSL_PARAM_BLD_new());
  if (!builder) return nullptr;
  uint8_t encoded[65];
  encoded[0] = 0x04;  // uncompressed: X then Y
  for (int i = 0; i < 64; ++i) encoded[1 + i] = publicKey.point[i];
  // A null scalar leaves secret empty, which later selects a public-only key and the public check.
  NumberOwner secret(scalar != nullptr ? BN_bin2bn(scalar, 32, nullptr) : nullptr);
  if (scalar != nullptr && !secret) return nullptr;
  if (OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, kGroup, 0) != 1 ||
      OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, encoded, sizeof encoded) != 1 ||
      (secret && OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_PRIV_KEY, secret.get()) != 1)) {
    return nullptr;
  }
  // The builder holds only pointers to kGroup, encoded and secret until this call copies them, so
  // all three must live at least this long.
  std::unique_ptr<OSSL_PARAM, FreeParams> params(OSSL_PARAM_BLD_to_param(builder.get()));
  ContextOwner context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1) return nullptr;
  EVP_PKEY* made = nullptr;
  if (EVP_PKEY_fromdata(context.get(), &made, secret ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
    return nullptr;
  }
  KeyOwner key(made);
  ContextOwner check(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!check) return nullptr;
  if ((secret ? EVP_PKEY_check(check.get()) : EVP_PKEY_public_check(check.get())) != 1) return nullptr;
  return key;
}

// Writes exactly 32 bytes, padding with zeros in front: the number 5 becomes 31 zero bytes and
// then 05. Without the padding, a number with a zero top byte would come out short and shift its
// neighbour. A null number, or one too large for 32 bytes, gives false.
bool NumberBytes(const BIGNUM* number, uint8_t* bytes) {
  return number != nullptr && BN_bn2binpad(number, bytes, 32) == 32;
}

}  // namespace

bool P256Verify(const P256PublicKey& key, const Sha256Digest& digest, const P256Signature& signature) {
  KeyOwner publicKey = ImportKey(key, nullptr);
  if (!publicKey) return false;
  std::unique_ptr<ECDSA_SIG, FreeSignature> sig(ECDSA_SIG_new());
  BIGNUM* r = BN_bin2bn(signature.rs, 32, nullptr);
  BIGNUM* s = BN_bin2bn(signature.rs + 32, 32, nullptr);
  // ECDSA_SIG_set0 comes last because it takes over r and s when it succeeds. If anything here
  // fails they still belong to this function and are freed below, where a null is harmless.
  if (!sig || r == nullptr || s == nullptr || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
    BN_free(r);
    BN_free(s);
    return false;
  }
  unsigned char* der = nullptr;
  // Given a null der, libcrypto allocates the buffer itself, hence the OPENSSL_free after
  // verifying.
  int derSize = i2d_ECDSA_SIG(sig.get(), &der);
  if (derSize <= 0) return false;
  ContextOwner context(EVP_PKEY_CTX_new_from_pkey(nullptr, publicKey.get(), nullptr));
  // libcrypto itself refuses a zero r or s, or one not below the group's order.
  bool good = context && EVP_PKEY_verify_init(context.get()) == 1 &&
              EVP_PKEY_verify(context.get(), der, static_cast<size_t>(derSize), digest.bytes, sizeof digest.bytes) == 1;
  OPENSSL_free(der);
  return good;
}

bool P256Generate(P256PrivateKey* key) {
  KeyOwner made(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", kGroup));
  if (!made) return false;
  BIGNUM* secret = nullptr;
  BIGNUM* x = nullptr;
  BIGNUM* y = nullptr;
  // These results need no check of their own: a failed fetch leaves its pointer null, which
  // NumberBytes refuses.
  EVP_PKEY_get_bn_param(made.get(), OSSL_PKEY_PARAM_PRIV_KEY, &secret);
  EVP_PKEY_get_bn_param(made.get(), OSSL_PKEY_PARAM_EC_PUB_X, &x);
  EVP_PKEY_get_bn_param(made.get(), OSSL_PKEY_PARAM_EC_PUB_Y, &y);
  NumberOwner secretOwner(secret), xOwner(x), yOwner(y);
  // Filled locally first, so the caller's key stays untouched on failure.
  P256PrivateKey result;
  if (!NumberBytes(secret, result.scalar) || !NumberBytes(x, result.publicKey.point) ||
      !NumberBytes(y, result.publicKey.point + 32)) {
    return false;
  }
  *key = result;
  return true;
}

bool P256Sign(const P256PrivateKey& key, const Sha256Digest& digest, P256Signature* signature) {
  KeyOwner privateKey = ImportKey(key.publicKey, key.scalar);
  if (!privateKey) return false;
  ContextOwner context(EVP_PKEY_CTX_new_from_pkey(nullptr, privateKey.get(), nullptr));
  size_t derSize = 0;
  // With no buffer, the signing call only reports the largest size the DER form can take.
  if (!context || EVP_PKEY_sign_init(context.get()) != 1 ||
      EVP_PKEY_sign(context.get(), nullptr, &derSize, digest.bytes, sizeof digest.bytes) != 1) {
    return false;
  }
  std::vector<unsigned char> der(derSize);
  // Sets derSize to the length really written, which can be below der.size() because DER integers
  // vary in length; the parse below must use derSize.
  if (EVP_PKEY_sign(context.get(), der.data(), &derSize, digest.bytes, sizeof digest.bytes) != 1) return false;
  const unsigned char* at = der.data();
  std::unique_ptr<ECDSA_SIG, FreeSignature> sig(d2i_ECDSA_SIG(nullptr, &at, static_cast<long>(derSize)));
  if (!sig) return false;
  P256Signature result;
  // r and s are borrowed from sig, which still frees them; they fill bytes 0 to 31 and 32 to 63 of
  // rs.
  if (!NumberBytes(ECDSA_SIG_get0_r(sig.get()), result.rs) || !NumberBytes(ECDSA_SIG_get0_s(sig.get()), result.rs + 32)) {
    return false;
  }
  *signature = result;
  return true;
}
