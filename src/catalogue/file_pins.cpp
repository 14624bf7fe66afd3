// file_pins.cpp: reading a file's pin from the catalogue's [SHA256] section.
#include "catalogue/file_pins.h"

#include <cstring>

#include "catalogue/profile_cache.h"
#include "catalogue/profile_text.h"

namespace {

const char kPinSection[] = "SHA256";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

FilePin ReadPinValue(const std::string& value) {
  FilePin pin;
  pin.kind = kDamagedPin;
  if (value.size() != 2 * sizeof pin.digest.bytes) return pin;
  Sha256Digest digest;
  for (size_t i = 0; i < sizeof digest.bytes; ++i) {
    int high = HexValue(value[2 * i]);
    int low = HexValue(value[2 * i + 1]);
    if (high < 0 || low < 0) return pin;
    digest.bytes[i] = static_cast<uint8_t>(high * 16 + low);
  }
  pin.kind = kPinned;
  pin.digest = digest;
  return pin;
}

FilePin GetFilePin(const std::string& cataloguePath, const std::string& downloadPath) {
  const ProfileText* profile = CurrentProfileOf(cataloguePath);
  const std::string* value = profile != nullptr ? FindProfileValue(*profile, kPinSection, downloadPath) : nullptr;
  return value != nullptr ? ReadPinValue(*value) : FilePin();
}

bool PinMatches(const FilePin& pin, const Sha256Digest& digest) {
  return pin.kind == kPinned && std::memcmp(pin.digest.bytes, digest.bytes, sizeof digest.bytes) == 0;
}
