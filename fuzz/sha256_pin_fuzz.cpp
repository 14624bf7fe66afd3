// sha256_pin_fuzz.cpp: arbitrary bytes as a [SHA256] value and as a catalogue: a pin only from 64 hex digits, and exactly theirs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalogue/file_pins.h"
#include "catalogue/profile_text.h"
#include "support/sha256_hex.h"

namespace {

bool IsHexText(const std::string& text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

// The pin a value gives is kPinned exactly for 64 hex digits, with their digest.
void CheckValue(const std::string& value) {
  FilePin pin = ReadPinValue(value);
  bool wellFormed = value.size() == 64 && IsHexText(value);
  if (pin.kind != (wellFormed ? kPinned : kDamagedPin)) abort();
  if (wellFormed && DigestHex(pin.digest) != Lower(value)) abort();
  if (!wellFormed && PinMatches(pin, pin.digest)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  CheckValue(text);
  // As a catalogue: every value of its [SHA256] section, found again by its key.
  ProfileText profile = ParseProfileText(text);
  const ProfileSection* section = FindProfileSection(profile, "SHA256");
  if (section == nullptr) return 0;
  for (const ProfileEntry& entry : EntriesOf(profile, *section)) {
    const std::string_view* found = FindProfileValue(profile, "sha256", entry.key);
    if (found == nullptr || *found != entry.value) abort();
    CheckValue(std::string(entry.value));
  }
  return 0;
}
