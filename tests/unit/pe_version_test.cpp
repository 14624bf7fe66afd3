// pe_version_test.cpp: the native reader of PE version resources, on whole, damaged and cut images.
#include <gtest/gtest.h>

#include "platform/posix/pe_version_posix.h"
#include "support/pe_image_fixture.h"

namespace {

// The expected bytes are cut from the built image itself, so the tests needn't repeat the
// fixture's version numbers.
std::string FixedBytes(const std::string& image) { return image.substr(kPeFixedInfoOffset, 52); }

// The data directories start 96 bytes into a PE32 optional header but 112 bytes into a PE32+ one,
// so the reader has to tell the two apart to find the resources.
TEST(PeVersionReader, FindsTheFixedInformationOfBothImageKinds) {
  for (bool plus : {false, true}) {
    SCOPED_TRACE(plus ? "PE32+" : "PE32");
    PeImageFixture f;
    f.pe32Plus = plus;
    std::string image = BuildPeImage(f);
    EXPECT_EQ(PeFixedFileInfoOfBytes(image), FixedBytes(image));
  }
}

TEST(PeVersionReader, DamagedImagesGiveNothing) {
  // The 4-byte signature and the 20-byte file header come before the optional header.
  const size_t opt = kPeHeaderOffset + 24;
  // 224 is the size of a PE32 optional header with 16 data directories; the section table follows
  // it.
  const size_t section = opt + 224;
  // Start of the resource tree. A directory is a 16-byte header plus 8 bytes per entry, so with
  // one entry each the levels lie 0x18 apart: types at 0, ids at 0x18, languages at 0x30, and the
  // data entry at 0x48. The high bit of an entry's offset marks a subdirectory.
  const size_t r = kPeResourceFileOffset;
  struct Case {
    const char* what;
    size_t at;
    uint64_t value;
    int bytes;
  } cases[] = {
      {"no MZ", 0, 'X', 1},
      {"header offset beyond the file", 0x3C, 0x7FFFFFF0, 4},
      {"header offset at the very end", 0x3C, 0xFFFFFFFF, 4},
      {"no PE signature", kPeHeaderOffset + 2, 'X', 1},
      {"unknown optional header", opt, 0x10C, 2},
      {"optional header too short", kPeHeaderOffset + 20, 60, 2},
      {"only two data directories", opt + 92, 2, 4},
      {"no resource table", opt + 96 + 16, 0, 4},
      {"no sections", kPeHeaderOffset + 6, 0, 2},
      {"resources only zero-filled at load", section + 16, 0x10, 4},
      {"section data beyond the file", section + 20, 0x7FFFFFFF, 4},
      {"no version type", r + 16, 17, 4},
      {"version type is no directory", r + 20, 0x18, 4},
      {"no id 1", r + 0x18 + 16, 2, 4},
      {"version id named, not numbered", r + 0x18 + 16, 0x80000001, 4},
      {"language entry is a directory", r + 0x30 + 20, 0x80000048, 4},
      {"huge entry counts", r + 12, 0xFFFFFFFF, 4},
      {"block outside every section", r + 0x48, 0x9000, 4},
      {"block too small for a header", r + 0x48 + 4, 4, 4},
      {"value beyond the block", r + 0x48 + 4, 60, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, so that one damage can't hide behind an earlier one.
    std::string image = BuildPeImage(PeImageFixture());
    PutLe(&image, c.at, c.value, c.bytes);
    EXPECT_EQ(PeFixedFileInfoOfBytes(image), "");
  }
}

TEST(PeVersionReader, ShortValuesAndKeysWithoutEnd) {
  std::string image = BuildPeImage(PeImageFixture());
  // The value's length is the second 16-bit field of the block, hence + 2.
  PutLe(&image, kPeVersionBlockOffset + 2, 8, 2);  // only 8 bytes of fixed information
  EXPECT_EQ(PeFixedFileInfoOfBytes(image), FixedBytes(image).substr(0, 8));
  PutLe(&image, kPeVersionBlockOffset + 2, 0, 2);
  EXPECT_EQ(PeFixedFileInfoOfBytes(image), "");
  // A key with no terminating NUL inside the block.
  image = BuildPeImage(PeImageFixture());
  // The key starts behind three 16-bit fields, at 6. The block ends at 92: 40 bytes of header, key
  // and padding, then 52 of fixed information. The overwriting therefore leaves no NUL up to the
  // end.
  for (size_t at = kPeVersionBlockOffset + 6; at < kPeVersionBlockOffset + 92; at += 2) PutLe(&image, at, 'A', 2);
  EXPECT_EQ(PeFixedFileInfoOfBytes(image), "");
}

TEST(PeVersionReader, EveryCutOfTheImageGivesAllOrNothing) {
  std::string image = BuildPeImage(PeImageFixture());
  std::string whole = FixedBytes(image);
  for (size_t length = 0; length <= image.size(); ++length) {
    std::string got = PeFixedFileInfoOfBytes(image.substr(0, length));
    // The reader asks only for the bytes it needs, up to the version block's end.
    if (length < kPeFixedInfoOffset + 52) {
      // ASSERT stops at the first wrong length instead of reporting thousands of them.
      ASSERT_EQ(got, "") << length;
    } else {
      ASSERT_EQ(got, whole);
    }
  }
}

}  // namespace
