// signature_commands.cpp: darovad-publish keygen, sign and verify: the publisher's key pair and the catalogue's signature.
#include "publish/publish_commands.h"

#include "catalogue/catalogue_signature.h"
#include "platform/console_world.h"
#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "publish/catalogue_lines.h"
#include "publish/publisher_files.h"
#include "publish/signature_problem.h"

namespace {

// Makes the publisher's key pair, signs the catalogue and checks its signature, with keys and
// signature kept as text in files. SignCommand raises the Serial in memory, signs that text and
// then writes the same bytes, so any later edit, even to a line ending, breaks the signature.
// VerifyCommand leaves the verdict to SignatureProblem, which returns its line instead of printing
// it, so that other commands can use it. Each command stops at its first failure, adds the reason
// to err and returns 1.
const char kPublicKeySuffix[] = ".pub";

// False covers both an unreadable file and text that does not parse; callers report the two alike.
bool ReadPublicKey(const std::string& path, P256PublicKey* key) {
  std::string text;
  return ReadWholeFile(path, &text) && ParsePublicKeyText(text, key);
}

// The digest the signature is made over: SHA-256 of the catalogue's exact bytes.
bool DigestOf(const std::string& bytes, Sha256Digest* digest) {
  Sha256 hash;
  hash.Add(bytes.data(), bytes.size());
  return hash.Finish(digest);
}

// A Serial as the catalogue must hold it: digits only, at most 18 of them.
bool ReadSerial(const std::string& text, long long* serial) {
  // Eighteen digits stay below the limit of long long, about 9.2e18, so stoll cannot throw and
  // adding 1 cannot overflow. Signs, blanks and an empty value are refused, while "007" reads as
  // 7.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *serial = std::stoll(text);
  return true;
}

// A private key beside a catalogue lies in a folder that is served; it is
// neither made nor used there.
bool BesideACatalogue(const std::string& keyFile, std::string* err) {
  // True means the command must stop, with the reason already in err. Slashes are turned first so
  // that DirectoryPart sees one kind of separator.
  if (!FileExists(DirectoryPart(ToBackslashes(keyFile)) + kCatalogueName)) return false;
  *err += keyFile + ": beside a catalogue, in a folder that is served; keep the private key elsewhere\n";
  return true;
}

}  // namespace

std::string SignatureProblem(const std::string& catalogueBytes, const std::string& signaturePath,
                             const std::string& publicKeyFile) {
  P256PublicKey key;
  // The key is read before the signature, so a bad key file is reported even when the catalogue is
  // unsigned.
  if (!ReadPublicKey(publicKeyFile, &key)) return publicKeyFile + ": not a public key";
  std::string signatureText;
  bool present = ReadWholeFile(signaturePath, &signatureText);
  // The null pointer tells a missing signature file from an empty one, which is passed on as text.
  // The list holds just this key, so a signature by any other publisher key counts as made with an
  // unknown one.
  switch (CheckCatalogueSignature(catalogueBytes, present ? &signatureText : nullptr, {key})) {
    case kSignatureGood:
      return std::string();
    case kSignatureMissing:
      return std::string(kCatalogueSignatureName) + ": missing: the catalogue is not signed";
    case kSignatureDamaged:
      return std::string(kCatalogueSignatureName) + ": damaged: it is not a signature";
    case kSignatureUnknownKey:
      return std::string(kCatalogueSignatureName) + ": made with another key, not " + PublisherKeyId(key);
    case kSignatureWrong:
      // Leaves the switch for the message below, which also serves any result not listed here.
      break;
  }
  return std::string(kCatalogueSignatureName) +
         ": does not verify: the catalogue or the signature changed after signing";
}

int KeygenCommand(const std::string& keyFile, std::string* out, std::string* err) {
  std::string publicFile = keyFile + kPublicKeySuffix;
  // Both names are tested before a key is made, so a leftover .pub file stops the command before a
  // private key is written. Attributes are asked for, so whatever holds the name counts.
  for (const std::string& path : {keyFile, publicFile}) {
    if (ReadPathAttributes(path) != kInvalidAttributes) {
      *err += path + ": exists already; a key is never overwritten\n";
      return 1;
    }
  }
  if (BesideACatalogue(keyFile, err)) return 1;
  P256PrivateKey key;
  if (!P256Generate(&key)) {
    *err += "the platform made no key\n";
    return 1;
  }
  // The private key goes through CreatePrivateFile, unlike the public one, because only its owner
  // may read it.
  if (!CreatePrivateFile(keyFile, PrivateKeyText(key))) {
    *err += keyFile + ": cannot be created\n";
    return 1;
  }
  // Opened as a new file, so a .pub that appeared after the test above is still not overwritten.
  FileOwner file(OpenFileHandle(publicFile, kCreateNew, kShareNone));
  std::string text = PublicKeyText(key.publicKey);
  if (!file.IsOpen() || !WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size()))) {
    *err += publicFile + ": cannot be written\n";
    return 1;
  }
  *out += "key " + PublisherKeyId(key.publicKey) + ": private key in " + keyFile + ", public key in " +
          publicFile + "\n";
  return 0;
}

int SignCommand(const std::string& www, const std::string& keyFile, std::string* out, std::string* err) {
  std::string folder = FolderOf(www);
  std::string cataloguePath = folder + kCatalogueName;
  // Tested before the key is read, so a key in a served folder is never loaded.
  if (BesideACatalogue(keyFile, err)) return 1;
  std::string keyText;
  P256PrivateKey key;
  if (!ReadWholeFile(keyFile, &keyText) || !ParsePrivateKeyText(keyText, &key)) {
    *err += keyFile + ": not a private key\n";
    return 1;
  }
  std::string text;
  if (!ReadCatalogueOf(folder, &text, err)) return 1;
  CatalogueText catalogue(text);
  const CatalogueLine* serialLine = catalogue.Find("Main", "Serial");
  long long serial = 0;
  // A missing Serial is not an error: serial stays 0 and the catalogue gets Serial 1. A present
  // but malformed one stops here, before either file has been touched.
  if (serialLine && !ReadSerial(serialLine->value, &serial)) {
    *err += std::string(kCatalogueName) + ":" + std::to_string(serialLine->number) + ": Serial \"" +
            serialLine->value + "\" is no whole number\n";
    return 1;
  }
  CatalogueEdits edits(catalogue);
  // Raised on every signing, even when nothing else changed: 41 becomes 42. It must be set before
  // the digest is taken, because the Serial is part of what is signed.
  edits.Set("Main", "Serial", std::to_string(serial + 1));
  std::string signedText = edits.Result();
  Sha256Digest digest;
  CatalogueSignature signature;
  signature.keyId = PublisherKeyId(key.publicKey);
  // Signing comes before both writes, so a failure here leaves the catalogue and its old signature
  // as they were.
  if (!DigestOf(signedText, &digest) || !P256Sign(key, digest, &signature.signature)) {
    *err += "the platform made no signature\n";
    return 1;
  }
  if (!WriteWholeFile(cataloguePath, signedText)) {
    *err += cataloguePath + ": cannot be written\n";
    return 1;
  }
  // Written last, once the catalogue it belongs to is in place. The Serial is already raised by
  // then, so a repeated run raises it again.
  if (!WriteWholeFile(folder + kCatalogueSignatureName, CatalogueSignatureText(signature))) {
    *err += folder + kCatalogueSignatureName + ": cannot be written\n";
    return 1;
  }
  *out += std::string(kCatalogueName) + ": Serial " + std::to_string(serial + 1) + ", signed with key " +
          signature.keyId + "\n";
  return 0;
}

int VerifyCommand(const std::string& www, const std::string& publicKeyFile, std::string* out, std::string* err) {
  std::string folder = FolderOf(www);
  std::string text;
  if (!ReadCatalogueOf(folder, &text, err)) return 1;
  // Works on the bytes exactly as read; changing them in between would make a good signature fail.
  std::string problem = SignatureProblem(text, folder + kCatalogueSignatureName, publicKeyFile);
  if (!problem.empty()) {
    *err += problem + "\n";
    return 1;
  }
  *out += std::string(kCatalogueSignatureName) + ": good\n";
  return 0;
}
