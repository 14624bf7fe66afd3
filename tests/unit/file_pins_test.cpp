// file_pins_test.cpp: the [SHA256] section's values and lookups: what pins a file, what damages a pin, what leaves it unpinned.
#include "catalogue/file_pins.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/sha256_hex.h"
#include "support/test_files.h"
#include "support/test_world.h"

namespace {

// Checks how hex text becomes a pin, how a pin is compared with a digest, and how a catalogue file
// is searched for one. ReadPinValue gets its values directly, while GetFilePin finds them in
// planted ini files. The good values come from the digest of "viewer", so hashing the same six
// bytes must match them.
const std::string kHex = Sha256Hex("viewer");

// Shifts only a to z, so the digits of a hash stay as they are.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return text;
}

}  // namespace

TEST(FilePins, ValueIsExactlySixtyFourHexDigits) {
  struct Case {
    const char* what;
    std::string value;
    PinKind kind;
  } cases[] = {
      {"lower case", kHex, kPinned},
      {"upper case", Upper(kHex), kPinned},
      {"empty", "", kDamagedPin},
      {"one digit short", kHex.substr(1), kDamagedPin},
      {"one digit more", kHex + "0", kDamagedPin},
      {"a letter past f", "g" + kHex.substr(1), kDamagedPin},
      {"a blank inside", kHex.substr(0, 32) + " " + kHex.substr(33), kDamagedPin},
      {"a prefix", "0x" + kHex.substr(2), kDamagedPin},
      {"a NUL inside", kHex.substr(0, 10) + std::string(1, '\0') + kHex.substr(11), kDamagedPin},
  };
  // The rows with "g", a blank, "0x" and a NUL keep the length at 64, so only a check of each
  // character can refuse them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FilePin pin = ReadPinValue(c.value);
    EXPECT_EQ(c.kind, pin.kind);
    Sha256 hash;
    hash.Add("viewer", 6);
    Sha256Digest digest;
    ASSERT_TRUE(hash.Finish(&digest));
    // One check covers both directions: a good pin must match the digest and a damaged one must
    // not.
    EXPECT_EQ(c.kind == kPinned, PinMatches(pin, digest));
  }
  // A damaged pin and no pin match nothing, not even a digest of zeros.
  EXPECT_FALSE(PinMatches(ReadPinValue("x"), Sha256Digest()));
  EXPECT_FALSE(PinMatches(FilePin(), Sha256Digest()));
}

TEST(FilePins, LookupMatchesTheDownloadPathWithoutRegardToCase) {
  const std::string catalogue = FreshTestFolder() + "programlist.ini";
  // The section name is in lower case and the first key has blanks around its equals sign; the
  // lookup must accept both. The damaged value is two digits short.
  PlantFile(catalogue,
            "[Main]\r\nCount=1\r\n"
            "[sha256]\r\n"
            "/programs/Viewer.zip = " + kHex + "\r\n"
            "/runtime/damaged.zip=" + kHex.substr(2) + "\r\n"
            "/runtime/empty.zip=\r\n");
  struct Case {
    const char* what;
    std::string path;
    PinKind kind;
  } cases[] = {
      {"as written", "/programs/Viewer.zip", kPinned},
      {"another letter case", "/PROGRAMS/viewer.ZIP", kPinned},
      {"a short value", "/runtime/damaged.zip", kDamagedPin},
      {"an empty value", "/runtime/empty.zip", kDamagedPin},
      {"not named", "/programs/editor.zip", kNotPinned},
      {"without its slash", "programs/Viewer.zip", kNotPinned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A key with an unusable value is reported as damaged, not as unpinned, so the two cases stay
    // distinct for the caller.
    EXPECT_EQ(c.kind, GetFilePin(catalogue, c.path).kind);
  }
  EXPECT_EQ(ReadPinValue(kHex).digest.bytes[0], GetFilePin(catalogue, "/programs/viewer.zip").digest.bytes[0]);

  const std::string withoutSection = FreshTestFolder() + "programlist.ini";
  // The key stands under [Main] here, and a key outside the hash section pins nothing.
  PlantFile(withoutSection, "[Main]\r\nCount=1\r\n/programs/Viewer.zip=" + kHex + "\r\n");
  EXPECT_EQ(kNotPinned, GetFilePin(withoutSection, "/programs/Viewer.zip").kind);
  EXPECT_EQ(kNotPinned, GetFilePin(FreshTestFolder() + "missing.ini", "/programs/Viewer.zip").kind);
}
