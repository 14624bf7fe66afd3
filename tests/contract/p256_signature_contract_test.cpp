// p256_signature_contract_test.cpp: the platform's ECDSA P-256 takes OpenSSL's signatures, refuses changed ones, and signs what it verifies.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/catalogue_signature.h"
#include "platform/p256_signature.h"
#include "text/hex_text.h"

namespace {

// Checks P-256 verification against fixture files and a published case, then signing with
// generated keys, then the catalogue check built on both. Keys and signatures travel as raw
// 64-byte pairs read from hex text, and messages enter as SHA-256 digests. The tests that expect
// refusals first assert that the unchanged input verifies; without that, a verifier refusing
// everything would pass them. The last test adds the choice of key by its id and tells apart a
// missing, damaged, unknown and wrong signature.
std::string FixtureText(const std::string& name) {
  std::ifstream in(std::string(DAROVAD_SIGNATURE_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The point is x followed by y, 32 bytes each, without the leading format byte that encoded points
// often carry.
P256PublicKey FixturePoint(const std::string& name) {
  P256PublicKey key;
  EXPECT_TRUE(ReadHexText(FixtureText(name), key.point, sizeof key.point)) << name;
  return key;
}

// The fixture holds r and then s as fixed 32-byte numbers, not the DER structure that OpenSSL
// writes by default.
P256Signature FixtureSignature() {
  P256Signature signature;
  EXPECT_TRUE(ReadHexText(FixtureText("catalogue-rs.hex"), signature.rs, sizeof signature.rs));
  return signature;
}

// Verification and signing take this digest, not the message, so both sides of a test must hash
// the same bytes, line endings included; FixtureText opens its files in binary mode for that
// reason.
Sha256Digest DigestOf(const std::string& bytes) {
  Sha256 hash;
  hash.Add(bytes.data(), bytes.size());
  Sha256Digest digest;
  EXPECT_TRUE(hash.Finish(&digest));
  return digest;
}

// N comes from the array itself, so the length handed to ReadHexText cannot differ from the
// buffer. The function returns nothing because ASSERT_TRUE leaves it by a plain return, which
// compiles only in a void function.
template <size_t N>
void SetHex(uint8_t (&bytes)[N], const char* text) {
  ASSERT_TRUE(ReadHexText(text, bytes, N)) << text;
}

// The deterministic P-256 case of RFC 6979 (A.2.5, "sample" with SHA-256):
// numbers no random source made, to place r and s at the group's edges.
struct PublishedCase {
  P256PublicKey key;
  P256Signature signature;
  Sha256Digest digest = DigestOf("sample");
  // A failed SetHex ends itself but not this constructor, so a user of the case has to assert that
  // it verifies before building on it.
  PublishedCase() {
    SetHex(key.point,
           "60fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6"
           "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299");
    SetHex(signature.rs,
           "efd48b2aacb6a8fd1140dd9cd45e81d69d2c877b56aaf991c34d0ea84eaf3716"
           "f7cb1c942d657c41d436c7a1b6e29f65f3e900dbb9aff4064dc4ab2f843acda8");
  }
};

// Puts each 32-byte half of the 64 bytes in place of the given one, unless that text is null.
void ReplaceHalves(uint8_t* bytes, const char* first, const char* second) {
  // Index 0 writes at byte 0, which is r or x, and index 1 at byte 32, which is s or y. The same
  // helper therefore serves signatures and points.
  const char* halves[] = {first, second};
  for (int half = 0; half < 2; ++half) {
    if (halves[half] == nullptr) continue;
    EXPECT_TRUE(ReadHexText(halves[half], bytes + 32 * half, 32)) << halves[half];
  }
}

// The number of points in the P-256 group. Valid r and s run from 1 to one less than this, so the
// order itself is the smallest number too large.
const char kOrder[] = "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551";
// The prime of the curve's field. Coordinates run from 0 to one less than this, so the prime is
// the smallest value that is no coordinate.
const char kPrime[] = "ffffffff00000001000000000000000000000000ffffffffffffffffffffffff";

TEST(P256Test, OpenSslSignatureVerifiesAndAnyFlippedByteFails) {
  const std::string catalogue = FixtureText("catalogue.ini");
  const P256PublicKey key = FixturePoint("key-point.hex");
  const P256Signature signature = FixtureSignature();
  ASSERT_TRUE(P256Verify(key, DigestOf(catalogue), signature));

  // First, middle and last byte, so a digest that left out either end of the catalogue would be
  // noticed. The fixture must not be empty, or size() - 1 would wrap around.
  for (size_t at : {size_t(0), catalogue.size() / 2, catalogue.size() - 1}) {
    std::string changed = catalogue;
    changed[at] ^= 0x01;
    EXPECT_FALSE(P256Verify(key, DigestOf(changed), signature)) << "catalogue byte " << at;
  }
  // Bytes 0 and 31 are the ends of r, 32 and 63 the ends of s.
  for (size_t at : {0, 31, 32, 63}) {
    P256Signature changed = signature;
    changed.rs[at] ^= 0x80;
    EXPECT_FALSE(P256Verify(key, DigestOf(catalogue), changed)) << "signature byte " << at;
  }
  // The same positions are the ends of x and y here. A changed coordinate gives either a point off
  // the curve or a different key, and both must be refused.
  for (size_t at : {0, 31, 32, 63}) {
    P256PublicKey changed = key;
    changed.point[at] ^= 0x01;
    EXPECT_FALSE(P256Verify(changed, DigestOf(catalogue), signature)) << "key byte " << at;
  }
  // This point comes from a fixture of its own, so the refusal covers a key that is whole but did
  // not make the signature.
  EXPECT_FALSE(P256Verify(FixturePoint("other-point.hex"), DigestOf(catalogue), signature));
}

TEST(P256Test, NumbersOutOfRangeAndPointsOffTheCurveFail) {
  PublishedCase published;
  ASSERT_TRUE(P256Verify(published.key, published.digest, published.signature));

  struct SignatureCase {
    const char* what;
    const char* r;  // null keeps the published number
    const char* s;
  } signatures[] = {
      {"zero r", "0000000000000000000000000000000000000000000000000000000000000000", nullptr},
      {"zero s", nullptr, "0000000000000000000000000000000000000000000000000000000000000000"},
      {"r the order", kOrder, nullptr},
      {"s the order", nullptr, kOrder},
      {"s all ones", nullptr, "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"},
  };
  for (const SignatureCase& c : signatures) {
    P256Signature changed = published.signature;
    ReplaceHalves(changed.rs, c.r, c.s);
    EXPECT_FALSE(P256Verify(published.key, published.digest, changed)) << c.what;
  }

  struct PointCase {
    const char* what;
    const char* x;  // null keeps the published coordinate
    const char* y;
  } points[] = {
      {"the origin", "0000000000000000000000000000000000000000000000000000000000000000",
       "0000000000000000000000000000000000000000000000000000000000000000"},
      {"y changed", nullptr, "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462298"},
      {"x the field's prime", kPrime, nullptr},
      {"all ones", "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
       "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"},
  };
  for (const PointCase& c : points) {
    P256PublicKey changed = published.key;
    ReplaceHalves(changed.point, c.x, c.y);
    EXPECT_FALSE(P256Verify(changed, published.digest, published.signature)) << c.what;
  }
}

TEST(P256Test, SignedDigestsVerifyWithTheirKeyOnly) {
  P256PrivateKey key, other;
  ASSERT_TRUE(P256Generate(&key));
  ASSERT_TRUE(P256Generate(&other));
  EXPECT_NE(HexText(key.scalar, 32), HexText(other.scalar, 32));

  Sha256Digest digest = DigestOf("a catalogue");
  P256Signature first, second;
  ASSERT_TRUE(P256Sign(key, digest, &first));
  // The same digest is signed twice and both results must verify. They are not compared with each
  // other, since ECDSA may use a new random number for each signature and give different bytes.
  ASSERT_TRUE(P256Sign(key, digest, &second));
  EXPECT_TRUE(P256Verify(key.publicKey, digest, first));
  EXPECT_TRUE(P256Verify(key.publicKey, digest, second));
  EXPECT_FALSE(P256Verify(other.publicKey, digest, first));
  EXPECT_FALSE(P256Verify(key.publicKey, DigestOf("a catalogue!"), first));

  // A private half that does not belong to its public half signs nothing.
  P256PrivateKey mismatched = key;
  // Signing has to notice that the scalar and the public point do not belong together; a signature
  // made from this pair would fail under the public key it carries.
  mismatched.publicKey = other.publicKey;
  P256Signature untouched;
  EXPECT_FALSE(P256Sign(mismatched, digest, &untouched));
  P256PrivateKey zero = key;
  // Zero is outside the range of private scalars, which starts at 1.
  for (uint8_t& byte : zero.scalar) byte = 0;
  EXPECT_FALSE(P256Sign(zero, digest, &untouched));
  // Both failed calls were given the same signature, whose 64 bytes must still be zero, or 128 hex
  // digits. A failure thus leaves the output as it was.
  EXPECT_EQ(HexText(untouched.rs, 64), std::string(128, '0'));
}

TEST(CatalogueSignatureCheck, GivesEachOutcome) {
  const std::string catalogue = FixtureText("catalogue.ini");
  const P256PublicKey key = FixturePoint("key-point.hex");
  const P256PublicKey other = FixturePoint("other-point.hex");
  CatalogueSignature made;
  made.keyId = PublisherKeyId(key);
  made.signature = FixtureSignature();
  const std::string text = CatalogueSignatureText(made);
  std::string changedCatalogue = catalogue;
  changedCatalogue[catalogue.size() / 2] ^= 0x20;
  // The signature bytes stay those of the first key while the id names the other one. With both
  // keys at hand the check must use the named key and answer wrong, not go on to the key that
  // would fit.
  CatalogueSignature otherSigner = made;
  otherSigner.keyId = PublisherKeyId(other);
  const std::string otherText = CatalogueSignatureText(otherSigner);
  // Three characters fewer make the text unreadable as a signature, so the outcome is damaged;
  // wrong is kept for a readable signature that does not verify.
  const std::string damaged = text.substr(0, text.size() - 3);
  const std::string empty;

  struct Case {
    const char* what;
    // Pointers let a null signature mean a missing one, apart from a text that is there but empty.
    // The strings they point to are locals above, which outlive the table.
    const std::string* catalogue;
    const std::string* signature;
    std::vector<P256PublicKey> keys;
    SignatureCheck expected;
  } cases[] = {
      {"good", &catalogue, &text, {key}, kSignatureGood},
      {"good with the key second of two", &catalogue, &text, {other, key}, kSignatureGood},
      {"missing", &catalogue, nullptr, {key}, kSignatureMissing},
      {"empty", &catalogue, &empty, {key}, kSignatureDamaged},
      {"cut short", &catalogue, &damaged, {key}, kSignatureDamaged},
      {"made with a key the exe lacks", &catalogue, &text, {other}, kSignatureUnknownKey},
      {"no keys at all", &catalogue, &text, {}, kSignatureUnknownKey},
      {"catalogue changed", &changedCatalogue, &text, {key}, kSignatureWrong},
      {"names another key than made it", &catalogue, &otherText, {key, other}, kSignatureWrong},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckCatalogueSignature(*c.catalogue, c.signature, c.keys), c.expected) << c.what;
  }
}

}  // namespace
