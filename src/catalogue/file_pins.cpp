// file_pins.cpp: reading a file's pin from the catalogue's [SHA256] section.
#include "catalogue/file_pins.h"

#include <cstring>

#include "catalogue/profile_cache.h"
#include "catalogue/profile_text.h"
#include "text/hex_text.h"

namespace {

const char kPinSection[] = "SHA256";

}  // namespace

FilePin ReadPinValue(const std::string& value) {
  FilePin pin;
  pin.kind = ReadHexText(value, pin.digest.bytes, sizeof pin.digest.bytes) ? kPinned : kDamagedPin;
  return pin;
}

FilePin GetFilePin(const std::string& cataloguePath, const std::string& downloadPath) {
  const ProfileText* profile = CurrentProfileOf(cataloguePath);
  const std::string_view* value = profile != nullptr ? FindProfileValue(*profile, kPinSection, downloadPath) : nullptr;
  // A key with an empty value still yields a non-null pointer, so it goes to ReadPinValue and
  // becomes a damaged pin, not an unpinned file.
  return value != nullptr ? ReadPinValue(std::string(*value)) : FilePin();
}

std::string FilePinText(const std::string& cataloguePath, const std::string& downloadPath) {
  const FilePin pin = GetFilePin(cataloguePath, downloadPath);
  return pin.kind == kPinned ? HexText(pin.digest.bytes, sizeof pin.digest.bytes) : std::string();
}

bool PinMatches(const FilePin& pin, const Sha256Digest& digest) {
  // The kind is tested first because the digest counts only for kPinned; an unpinned file also
  // gives false, so callers must tell that case by kind.
  return pin.kind == kPinned && std::memcmp(pin.digest.bytes, digest.bytes, sizeof digest.bytes) == 0;
}
