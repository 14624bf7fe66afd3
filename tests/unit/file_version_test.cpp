// file_version_test.cpp: version texts, their 16-bit signed parts and their order.
#include <gtest/gtest.h>

#include "installer/file_version.h"

namespace {

// Checks how version texts and raw bytes become a FixedFileInfo, and how two of them are ordered.
// A file version is four 16-bit parts packed into two 32-bit words, the earlier part in the high
// half. The parts are stored as plain bits but read and compared as signed numbers, so this helper
// takes unsigned values and 65535 counts as -1.
FixedFileInfo Version(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  FixedFileInfo info;
  info.fileVersionMS = uint32_t(a) << 16 | b;
  info.fileVersionLS = uint32_t(c) << 16 | d;
  return info;
}

TEST(ParseVersionText, ReadsFourSigned16BitParts) {
  struct Case {
    const char* text;
    bool usable;
    int16_t parts[4];
  } cases[] = {
      {"6.0.81.69", true, {6, 0, 81, 69}},
      {"32767.-32768.0.1", true, {32767, -32768, 0, 1}},
      {" 1 . 2 .3. 4 ", true, {1, 2, 3, 4}},
      {"+7.0.0.0", true, {7, 0, 0, 0}},
      {"40000.0.0.0", false, {0, 0, 0, 0}},
      {"1.2.3.32768", false, {0, 0, 0, 0}},
      {"1.2.3", false, {0, 0, 0, 0}},
      {"1.2.3.4.5", false, {0, 0, 0, 0}},  // the fourth part is "4.5"
      {"1..2.3", false, {0, 0, 0, 0}},
      {"1.2.3.", false, {0, 0, 0, 0}},
      {"a.b.c.d", false, {0, 0, 0, 0}},
      {"1.2.3.4x", false, {0, 0, 0, 0}},
      {"", false, {0, 0, 0, 0}},
      {"99999999999999999999.0.0.0", false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
    // fails.
    bool usable = !c.usable;
    FixedFileInfo info = ParseVersionText(c.text, &usable);
    EXPECT_EQ(usable, c.usable);
    // A refused text gives four zeros, even where the earlier parts were good, as in
    // "1.2.3.32768".
    for (int i = 0; i < 4; ++i) EXPECT_EQ(VersionPart(info, i), c.parts[i]) << i;
    // The OR is zero only if all four fields are, so parsing must fill in nothing but the file
    // version.
    EXPECT_EQ(info.signature | info.productVersionMS | info.productVersionLS | info.fileOS, 0u);
  }
  // The flag argument may be left out. Parts 81 and 69 are 0x51 and 0x45.
  FixedFileInfo info = ParseVersionText("6.1.81.69");
  EXPECT_EQ(info.fileVersionMS, 0x00060001u);
  EXPECT_EQ(info.fileVersionLS, 0x00510045u);
}

TEST(CompareVersions, FirstDifferingSignedPartDecides) {
  struct Case {
    FixedFileInfo a, b;
    int16_t result;
  } cases[] = {
      {Version(6, 0, 81, 69), Version(6, 0, 81, 70), -1},
      {Version(6, 1, 0, 0), Version(6, 0, 99, 99), 1},
      {Version(6, 0, 81, 69), Version(6, 0, 81, 69), 0},
      {Version(2, 0, 0, 0), Version(1, 65535, 65535, 65535), 1},  // 65535 is -1
      {Version(6, 40000, 0, 0), Version(6, 0, 0, 0), -1},         // 40000 is negative
      {Version(0, 0, 0, 0), Version(0xFFFF, 0, 0, 0), 1},
      {Version(0, 0, 1, 0), Version(0, 0, 0, 9), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.a.fileVersionMS << ":" << c.a.fileVersionLS
                                    << " vs " << c.b.fileVersionMS << ":" << c.b.fileVersionLS);
    EXPECT_EQ(CompareVersions(c.a, c.b), c.result);
    // Swapping the operands must flip the sign, and equal versions stay at 0.
    EXPECT_EQ(CompareVersions(c.b, c.a), -c.result);
  }
  // Only the file version counts, not the product version.
  FixedFileInfo product = Version(1, 0, 0, 0);
  product.productVersionMS = 0x00090000;
  EXPECT_EQ(CompareVersions(product, Version(1, 0, 0, 0)), 0);
}

TEST(FixedFileInfoFromBytes, ReadsLittleEndianFieldsInOrderAndZeroFillsShortInput) {
  std::string bytes;
  // Each byte holds its own offset, so a field's value shows where it was read: 0x0B0A0908 comes
  // from bytes 8 to 11, lowest byte first.
  for (int i = 0; i < 60; ++i) bytes += static_cast<char>(i);  // 8 bytes beyond the record
  FixedFileInfo info = FixedFileInfoFromBytes(bytes);
  EXPECT_EQ(info.signature, 0x03020100u);
  EXPECT_EQ(info.fileVersionMS, 0x0B0A0908u);
  EXPECT_EQ(info.fileVersionLS, 0x0F0E0D0Cu);
  // This field takes bytes 48 to 51 and ends the 52-byte record; what follows is ignored.
  EXPECT_EQ(info.fileDateLS, 0x33323130u);
  FixedFileInfo shortInfo = FixedFileInfoFromBytes(bytes.substr(0, 10));
  // Ten bytes stop in the middle of this field: bytes 8 and 9 are kept and the missing upper two
  // count as zero.
  EXPECT_EQ(shortInfo.fileVersionMS, 0x00000908u);
  EXPECT_EQ(shortInfo.fileVersionLS, 0u);
  EXPECT_EQ(FixedFileInfoFromBytes("").signature, 0u);
}

}  // namespace
