// catalogue_signature.cpp: the key id, the signature and key texts, and the check of a catalogue against its signature.
#include "catalogue/catalogue_signature.h"

#include "text/hex_text.h"

namespace {

// Each kind of text has its own first line, so a private key text is refused where a public key or
// a signature is expected.
const char kSignatureFormat[] = "darovad-signature 1";
const char kPublicKeyFormat[] = "darovad-public-key 1";
const char kPrivateKeyFormat[] = "darovad-private-key 1";
const size_t kMostTextBytes = 1024;

// Describes one "name=hex" line. It does not own the bytes: they point into the caller's buffer,
// which is read when formatting and written when parsing, and must outlive the call.
struct Field {
  const char* name;
  uint8_t* bytes;
  size_t size;
};

std::string FormatText(const char* format, const Field* fields, size_t count) {
  std::string text = std::string(format) + "\r\n";
  for (size_t i = 0; i < count; ++i) {
    text += std::string(fields[i].name) + "=" + HexText(fields[i].bytes, fields[i].size) + "\r\n";
  }
  return text;
}

// The text's lines without their endings; false when a line ends in a lone CR
// or holds one, or the text is larger than any of ours.
bool SplitLines(const std::string& text, std::vector<std::string>* lines) {
  if (text.size() > kMostTextBytes) return false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // Taken before end is moved back over a CR, so the next line starts after the LF. For
    // "a\r\nb", end is 2 and next is 3; end then drops to 1, giving "a", and the second round
    // gives "b". A final LF adds no empty line.
    size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    // The CR is dropped only in front of an LF. At the very end of the text it stays in the line
    // and the check below refuses it.
    if (end > at && end != text.size() && text[end - 1] == '\r') --end;
    std::string line = text.substr(at, end - at);
    if (line.find('\r') != std::string::npos) return false;
    lines->push_back(line);
    at = next;
  }
  return true;
}

// Reads a text of the format's line and then each field's line, in order;
// the fields' bytes are written only when the whole text is good.
bool ParseText(const std::string& text, const char* format, const Field* fields, size_t count) {
  std::vector<std::string> lines;
  // The count must match exactly, so a missing, extra or blank line fails. It also makes lines[i +
  // 1] valid for each field below.
  if (!SplitLines(text, &lines) || lines.size() != count + 1 || lines[0] != format) return false;
  // Values are collected here first, so a bad second field cannot leave the first one already
  // overwritten.
  std::vector<std::vector<uint8_t>> values(count);
  for (size_t i = 0; i < count; ++i) {
    std::string prefix = std::string(fields[i].name) + "=";
    if (lines[i + 1].compare(0, prefix.size(), prefix) != 0) return false;
    values[i].resize(fields[i].size);
    if (!ReadHexText(lines[i + 1].substr(prefix.size()), values[i].data(), fields[i].size)) return false;
  }
  for (size_t i = 0; i < count; ++i) {
    for (size_t b = 0; b < fields[i].size; ++b) fields[i].bytes[b] = values[i][b];
  }
  return true;
}

}  // namespace

// The id is the first 8 bytes of the SHA-256 of the point, in hex. A failed hash gives "", which
// equals no id from a parsed signature, so such a key is passed over.
std::string PublisherKeyId(const P256PublicKey& key) {
  Sha256 hash;
  hash.Add(key.point, sizeof key.point);
  Sha256Digest digest;
  if (!hash.Finish(&digest)) return "";
  return HexText(digest.bytes, 8);
}

std::string CatalogueSignatureText(const CatalogueSignature& signature) {
  uint8_t id[8] = {};
  // An id that does not read as 8 bytes of hex gives an empty text instead of a malformed
  // signature.
  if (!ReadHexText(signature.keyId, id, sizeof id)) return "";
  // Field holds a writable pointer, so the const input is copied before its bytes are listed.
  P256Signature copy = signature.signature;
  Field fields[] = {{"key", id, sizeof id}, {"sig", copy.rs, sizeof copy.rs}};
  return FormatText(kSignatureFormat, fields, 2);
}

bool ParseCatalogueSignature(const std::string& text, CatalogueSignature* signature) {
  uint8_t id[8];
  P256Signature read;
  Field fields[] = {{"key", id, sizeof id}, {"sig", read.rs, sizeof read.rs}};
  if (!ParseText(text, kSignatureFormat, fields, 2)) return false;
  // Written again from the bytes, so the id has the same spelling PublisherKeyId produces and the
  // two can be compared as plain strings.
  signature->keyId = HexText(id, sizeof id);
  signature->signature = read;
  return true;
}

std::string PublicKeyText(const P256PublicKey& key) {
  P256PublicKey copy = key;
  Field fields[] = {{"point", copy.point, sizeof copy.point}};
  return FormatText(kPublicKeyFormat, fields, 1);
}

bool ParsePublicKeyText(const std::string& text, P256PublicKey* key) {
  // The fields point straight into the caller's key, which is sound because ParseText writes
  // nothing until the whole text is good; on false the key is unchanged.
  Field fields[] = {{"point", key->point, sizeof key->point}};
  return ParseText(text, kPublicKeyFormat, fields, 1);
}

std::string PrivateKeyText(const P256PrivateKey& key) {
  P256PrivateKey copy = key;
  Field fields[] = {{"scalar", copy.scalar, sizeof copy.scalar}, {"point", copy.publicKey.point, sizeof copy.publicKey.point}};
  return FormatText(kPrivateKeyFormat, fields, 2);
}

bool ParsePrivateKeyText(const std::string& text, P256PrivateKey* key) {
  // The order here is the order of the lines and must match PrivateKeyText, as parsing goes by
  // position as well as by name.
  Field fields[] = {{"scalar", key->scalar, sizeof key->scalar},
                    {"point", key->publicKey.point, sizeof key->publicKey.point}};
  return ParseText(text, kPrivateKeyFormat, fields, 2);
}

// The results are decided in order: no text, unreadable text, then the keys. An empty key list
// gives kSignatureUnknownKey for a readable signature.
SignatureCheck CheckCatalogueSignature(const std::string& catalogueBytes, const std::string* signatureText,
                                       const std::vector<P256PublicKey>& keys) {
  if (signatureText == nullptr) return kSignatureMissing;
  CatalogueSignature signature;
  if (!ParseCatalogueSignature(*signatureText, &signature)) return kSignatureDamaged;
  Sha256 hash;
  // The hash covers the bytes exactly as passed, so even a changed line ending in the catalogue
  // makes the signature fail.
  hash.Add(catalogueBytes.data(), catalogueBytes.size());
  Sha256Digest digest;
  // A failed hash does not return early: a matching id then ends as kSignatureWrong, and nothing
  // can be reported good.
  bool hashed = hash.Finish(&digest);
  bool named = false;
  // Two keys may share an id only by a publisher's mistake; any of them may verify.
  for (const P256PublicKey& key : keys) {
    if (PublisherKeyId(key) != signature.keyId) continue;
    named = true;
    if (hashed && P256Verify(key, digest, signature.signature)) return kSignatureGood;
  }
  // Separates a signature by a key not in the list from one whose key is listed but does not
  // verify these bytes.
  return named ? kSignatureWrong : kSignatureUnknownKey;
}
