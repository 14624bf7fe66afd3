// catalogue_signature.h: the publisher's signature of the catalogue (programlist.ini.sig) and the key texts.
//
// The signature is ECDSA P-256 over SHA-256 of the catalogue's exact bytes and
// names the key it was made with, so that an exe carrying several keys (a
// publisher rotating keys) knows which one to try.
//
// Each text is a first line naming the format, then fixed "name=value" lines
// in a fixed order, hexadecimal values (read in either case, written in lower
// case), lines ending in LF or CR LF (the last may lack it), nothing else: no
// blanks, no empty lines, no comments, at most 1024 bytes.
//
//   programlist.ini.sig       public key (the exe's         private key (keygen's
//                             build takes it)               KEYFILE)
//   darovad-signature 1       darovad-public-key 1          darovad-private-key 1
//   key=<16: key id>          point=<128: X then Y>         scalar=<64: d>
//   sig=<128: r then s>                                     point=<128: X then Y>
#pragma once
#include <string>
#include <vector>

#include "platform/p256_signature.h"

// A key's name: the first 8 bytes of SHA-256 of its point, as 16 lower-case
// hexadecimal digits.
std::string PublisherKeyId(const P256PublicKey& key);

struct CatalogueSignature {
  std::string keyId;  // PublisherKeyId of the key that made it
  P256Signature signature;
};

// The signature file's text, and back; false for anything but a whole, well-formed text.
std::string CatalogueSignatureText(const CatalogueSignature& signature);
bool ParseCatalogueSignature(const std::string& text, CatalogueSignature* signature);

// A public key as the exe's build takes it (the keygen's output), and a private key file.
std::string PublicKeyText(const P256PublicKey& key);
bool ParsePublicKeyText(const std::string& text, P256PublicKey* key);
std::string PrivateKeyText(const P256PrivateKey& key);
bool ParsePrivateKeyText(const std::string& text, P256PrivateKey* key);

enum SignatureCheck {
  kSignatureGood,
  kSignatureMissing,     // no signature text at all
  kSignatureDamaged,     // a text that does not parse
  kSignatureUnknownKey,  // made with a key the exe does not carry
  kSignatureWrong,       // the named key's verification fails: the catalogue or signature changed
};

// Checks the catalogue's bytes against its signature text with the keys the
// exe carries. signatureText is null when the signature could not be had.
SignatureCheck CheckCatalogueSignature(const std::string& catalogueBytes, const std::string* signatureText,
                                       const std::vector<P256PublicKey>& keys);
