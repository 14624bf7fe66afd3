// catalogue_signature_fuzz.cpp: arbitrary bytes as a signature file or key text; whatever parses writes back to a text that parses the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue_signature.h"
#include "text/hex_text.h"

namespace {

// The key the check below tries, so that a text naming its id reaches the platform's verification.
P256PublicKey FixedKey() {
  P256PublicKey key;
  ReadHexText(
      "60fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6"
      "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299",
      key.point, sizeof key.point);
  return key;
}

bool Same(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// The text the parse gives is compared with its own rewriting, never with the input, so an input
// may spell the same signature differently from what CatalogueSignatureText writes. The tests run
// left to right: the fields of the second parse are compared only once it has succeeded.
void CheckSignatureText(const std::string& text) {
  CatalogueSignature signature;
  if (!ParseCatalogueSignature(text, &signature)) return;
  std::string written = CatalogueSignatureText(signature);
  CatalogueSignature again;
  if (written.empty() || !ParseCatalogueSignature(written, &again) || again.keyId != signature.keyId ||
      !Same(again.signature.rs, signature.signature.rs, sizeof again.signature.rs) ||
      CatalogueSignatureText(again) != written) {
    abort();
  }
}

void CheckPublicKeyText(const std::string& text) {
  P256PublicKey key;
  if (!ParsePublicKeyText(text, &key)) return;
  std::string written = PublicKeyText(key);
  P256PublicKey again;
  if (!ParsePublicKeyText(written, &again) || !Same(again.point, key.point, sizeof key.point) ||
      PublicKeyText(again) != written) {
    abort();
  }
}

void CheckPrivateKeyText(const std::string& text) {
  P256PrivateKey key;
  if (!ParsePrivateKeyText(text, &key)) return;
  std::string written = PrivateKeyText(key);
  P256PrivateKey again;
  // The public point is compared as well as the scalar, so a key whose two halves come back
  // differently also aborts.
  if (!ParsePrivateKeyText(written, &again) || !Same(again.scalar, key.scalar, sizeof key.scalar) ||
      !Same(again.publicKey.point, key.publicKey.point, sizeof key.publicKey.point) ||
      PrivateKeyText(again) != written) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckSignatureText(text);
  CheckPublicKeyText(text);
  CheckPrivateKeyText(text);

  // Built on the first input and kept for the rest of the run.
  static const std::vector<P256PublicKey> keys = {FixedKey()};
  // The same bytes serve as both texts, so the verdict can be held against a separate parse of
  // them.
  SignatureCheck check = CheckCatalogueSignature(text, &text, keys);
  CatalogueSignature signature;
  bool parses = ParseCatalogueSignature(text, &signature);
  if (parses != (check != kSignatureDamaged)) abort();
  // With one key in the list, comparing ids with keys[0] is enough: a parsed text naming another
  // id must give kSignatureUnknownKey, and one naming this id must give some other verdict,
  // whether or not the signature verifies.
  if (parses && (signature.keyId == PublisherKeyId(keys[0])) != (check != kSignatureUnknownKey)) abort();
  return 0;
}
