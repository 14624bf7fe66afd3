// file_pins.h: the catalogue's [SHA256] section: the SHA-256 each downloaded file is pinned to.
//
// Each key of the section is a download path exactly as the catalogue writes
// it (a Program value, or a runtime entry's text before its first "|"),
// matched without regard to case like every other key; its value is 64
// hexadecimal digits. A value that is anything else is a damaged pin: the file
// is then pinned to a hash nothing matches, so no copy of it, cached or
// fetched, is ever delivered. Treating it as unpinned would let unverified
// bytes through on a typing error in the catalogue.
#pragma once
#include <string>

#include "platform/sha256.h"

enum PinKind {
  kNotPinned,  // the section does not name the file: delivered as it comes
  kPinned,     // delivered only when its bytes have this digest
  kDamagedPin, // named with a value that is no SHA-256: never delivered
};

struct FilePin {
  PinKind kind = kNotPinned;
  Sha256Digest digest;  // for kPinned
};

// The pin a value of the section gives (the profile reader has trimmed its
// blanks): kPinned for exactly 64 hexadecimal digits of either case, kDamagedPin
// for anything else, the empty value included.
FilePin ReadPinValue(const std::string& value);

// The pin of downloadPath in the catalogue's [SHA256] section; kNotPinned when
// the file cannot be read or the section or key is missing.
FilePin GetFilePin(const std::string& cataloguePath, const std::string& downloadPath);

// The pin as text, as an install record keeps it: 64 lower-case hexadecimal
// digits for a kPinned file, "" for any other (a file whose pin is damaged is
// never delivered, so no install ever records it).
std::string FilePinText(const std::string& cataloguePath, const std::string& downloadPath);

// True only for a kPinned pin whose digest is this one.
bool PinMatches(const FilePin& pin, const Sha256Digest& digest);
