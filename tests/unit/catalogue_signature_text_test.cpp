// catalogue_signature_text_test.cpp: the signature and key texts are written and read back exactly, and nothing else is read.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue_signature.h"
#include "text/hex_text.h"

using namespace std::string_literals;

namespace {

// 128 hex digits for 64 bytes, X in the first half and Y in the second.
const std::string kPoint =
    "60fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6"
    "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299";
const std::string kRs =
    "efd48b2aacb6a8fd1140dd9cd45e81d69d2c877b56aaf991c34d0ea84eaf3716"
    "f7cb1c942d657c41d436c7a1b6e29f65f3e900dbb9aff4064dc4ab2f843acda8";
// 64 hex digits for the 32 bytes of the private scalar.
const std::string kScalar = "c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721";

// The three texts are in the exact form the writers produce: a heading with a version number,
// fixed line order, lower case digits and CR LF after every line, the last one included. Tests
// compare them byte for byte.
const std::string kSignature = "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\nsig=" + kRs + "\r\n";
const std::string kPublic = "darovad-public-key 1\r\npoint=" + kPoint + "\r\n";
const std::string kPrivate = "darovad-private-key 1\r\nscalar=" + kScalar + "\r\npoint=" + kPoint + "\r\n";

P256PublicKey Point() {
  P256PublicKey key;
  // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so cannot be used
  // in a function that returns one.
  EXPECT_TRUE(ReadHexText(kPoint, key.point, sizeof key.point));
  return key;
}

TEST(CatalogueSignatureText, KeyIdIsTheStartOfThePointsDigest) {
  // sha256 of the 64 bytes of X then Y begins d6c23e2744a840cb.
  EXPECT_EQ(PublisherKeyId(Point()), "d6c23e2744a840cb");
}

// Each text is read, its fields are compared with the constants, and it is then written again.
// Comparing the fields as well catches a reader and a writer that make the same mistake and so
// would still agree with each other.
TEST(CatalogueSignatureText, EachTextIsWrittenAndReadBack) {
  CatalogueSignature signature;
  ASSERT_TRUE(ParseCatalogueSignature(kSignature, &signature));
  EXPECT_EQ(signature.keyId, "d6c23e2744a840cb");
  EXPECT_EQ(HexText(signature.signature.rs, 64), kRs);
  EXPECT_EQ(CatalogueSignatureText(signature), kSignature);

  P256PublicKey key;
  ASSERT_TRUE(ParsePublicKeyText(kPublic, &key));
  EXPECT_EQ(HexText(key.point, 64), kPoint);
  EXPECT_EQ(PublicKeyText(key), kPublic);

  P256PrivateKey secret;
  ASSERT_TRUE(ParsePrivateKeyText(kPrivate, &secret));
  EXPECT_EQ(HexText(secret.scalar, 32), kScalar);
  EXPECT_EQ(HexText(secret.publicKey.point, 64), kPoint);
  EXPECT_EQ(PrivateKeyText(secret), kPrivate);

  // A signature naming a key id that is not one writes nothing.
  signature.keyId = "d6c23e2744a840c";
  // This id has 15 digits where 16 are needed. The writer reports that with an empty text, so
  // callers have to check for one.
  EXPECT_EQ(CatalogueSignatureText(signature), "");
}

// The reader is looser than the writer in three points: bare line feeds, upper case digits and no
// line end after the last line. What it reads is brought to one form, so the id comes back in
// lower case and writing it again gives the CR LF text.
TEST(CatalogueSignatureText, ReadsLfUpperCaseAndAMissingLastLineEnd) {
  const std::string lf = "darovad-signature 1\nkey=D6C23E2744A840CB\nsig=" + kRs;
  CatalogueSignature signature;
  ASSERT_TRUE(ParseCatalogueSignature(lf, &signature));
  EXPECT_EQ(signature.keyId, "d6c23e2744a840cb");
  EXPECT_EQ(CatalogueSignatureText(signature), kSignature);
  P256PublicKey key;
  EXPECT_TRUE(ParsePublicKeyText("darovad-public-key 1\npoint=" + kPoint + "\n", &key));
}

TEST(CatalogueSignatureText, RefusesEveryOtherTextAndLeavesTheResultAlone) {
  // Has no line end of its own, which is accepted after the last line. Each row below can
  // therefore append to it, and is refused for the one thing it changes and not for the missing
  // line end.
  const std::string sig = "sig=" + kRs;
  const std::string cases[] = {
      "",
      "\r\n",
      "darovad-signature 1\r\n",
      "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\n",
      "darovad-signature 2\r\nkey=d6c23e2744a840cb\r\n" + sig,
      "Darovad-signature 1\r\nkey=d6c23e2744a840cb\r\n" + sig,
      "\xEF\xBB\xBF" "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\n" + sig,  // a byte order mark
      "darovad-signature 1\r\nsig=" + kRs + "\r\nkey=d6c23e2744a840cb\r\n",    // lines swapped
      "darovad-signature 1\r\nkey=d6c23e2744a840c\r\n" + sig,                  // id one digit short
      "darovad-signature 1\r\nkey=d6c23e2744a840cb0\r\n" + sig,                // one digit long
      "darovad-signature 1\r\nkey=d6c23e2744a840cg\r\n" + sig,                 // not a digit
      "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\n" + sig.substr(0, sig.size() - 1),
      "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\n" + sig + "0",
      "darovad-signature 1\r\nkey= d6c23e2744a840cb\r\n" + sig,                // a blank
      "darovad-signature 1\r\nkey=d6c23e2744a840cb \r\n" + sig,
      "darovad-signature 1\r\nKEY=d6c23e2744a840cb\r\n" + sig,
      "darovad-signature 1 \r\nkey=d6c23e2744a840cb\r\n" + sig,
      "darovad-signature 1\r\n\r\nkey=d6c23e2744a840cb\r\n" + sig,             // an empty line
      "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\n" + sig + "\r\n\r\n",
      "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\n" + sig + "\r\n# note\r\n",
      "darovad-signature 1\rkey=d6c23e2744a840cb\r" + sig,                     // lone CRs
      "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\r\n" + sig,
      "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\n" + sig + "\r",
      "darovad-signature 1\r\nkey=d6c23e2744a840cb\0\r\n"s + sig,
      "darovad-signature 1\r\nkey=d6c23e2744a840cb\r\n" + sig + "\r\n" + std::string(2000, 'x'),
      kPublic,
  };
  for (const std::string& text : cases) {
    CatalogueSignature signature;
    // A marker that shows whether a failed parse wrote to the result. A reader that stored the id
    // before it found the sig line bad would overwrite it.
    signature.keyId = "untouched";
    EXPECT_FALSE(ParseCatalogueSignature(text, &signature)) << "[" << text << "]";
    EXPECT_EQ(signature.keyId, "untouched");
    // A new signature starts as 64 zero bytes, shown as 128 zeros, and must still be so after the
    // refusal.
    EXPECT_EQ(HexText(signature.signature.rs, 64), std::string(128, '0'));
  }

  // Here the length has to be exact: substr(2) leaves 126 digits, and the leading 04 makes 130. A
  // repeated point line and the other two kinds of text are refused as well.
  const std::string keyCases[] = {
      "",
      "darovad-public-key 1\r\n",
      "darovad-public-key 1\r\npoint=" + kPoint.substr(2) + "\r\n",
      "darovad-public-key 1\r\npoint=04" + kPoint + "\r\n",  // the DER form's leading 04
      "darovad-public-key 1\r\nkey=" + kPoint + "\r\n",
      "darovad-public-key 1\r\npoint=" + kPoint + "\r\npoint=" + kPoint + "\r\n",
      kPrivate,
      kSignature,
  };
  for (const std::string& text : keyCases) {
    P256PublicKey key;
    EXPECT_FALSE(ParsePublicKeyText(text, &key)) << "[" << text << "]";
    EXPECT_EQ(HexText(key.point, 64), std::string(128, '0'));
  }

  // A private key text needs both lines, scalar before point, and substr(1) leaves the scalar one
  // digit short at 63. A public key text is not taken for half a private one.
  const std::string privateCases[] = {
      kPublic,
      "darovad-private-key 1\r\nscalar=" + kScalar + "\r\n",
      "darovad-private-key 1\r\npoint=" + kPoint + "\r\nscalar=" + kScalar + "\r\n",
      "darovad-private-key 1\r\nscalar=" + kScalar.substr(1) + "\r\npoint=" + kPoint + "\r\n",
  };
  for (const std::string& text : privateCases) {
    P256PrivateKey key;
    EXPECT_FALSE(ParsePrivateKeyText(text, &key)) << "[" << text << "]";
    // The scalar is the part checked here: 32 bytes, so 64 zeros.
    EXPECT_EQ(HexText(key.scalar, 32), std::string(64, '0'));
  }
}

}  // namespace
