// file_version_contract_test.cpp: ReadFileVersion of PE files, the same on both platforms.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "installer/file_version.h"
#include "platform/file_system.h"
#include "support/pe_image_fixture.h"
#include "support/test_world.h"

namespace {

// Writes PE images built in memory, or plain bytes, to a file in a new folder and compares the
// fixed version fields that ReadFileVersion returns. A signature of 0 stands for no version
// information, which is the answer for a PE file without the resource, a text, an empty file, a
// missing file and an empty path alike. Where the build supplies a linked DLL, its bytes take the
// same way through a copied file.
std::string WriteTestFile(const std::string& name, const std::string& bytes) {
  std::string path = FreshTestFolder() + name;
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  EXPECT_TRUE(file.IsOpen()) << path;
  if (!bytes.empty()) {
    EXPECT_TRUE(WriteFileAt(file.get(), 0, bytes.data(), int32_t(bytes.size())));
  }
  return path;
}

TEST(FileVersionContract, ReadsTheFixedInformationOfBuiltImages) {
  PeImageFixture plain;
  PeImageFixture wide;
  wide.pe32Plus = true;
  // 40000 is 0x9C40, too large for a signed 16-bit number. Joined with the major part 1 it gives
  // 0x00019C40 as the high half of the file version.
  wide.fileVersion[1] = 40000;
  PeImageFixture none;
  none.withVersion = false;
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t signature, fileMS, fileLS, productMS, productLS, fileOS, fileType;
  } cases[] = {
      {"PE32", BuildPeImage(plain), 0xFEEF04BD, 0x00010002, 0x00030004, 0x00090008, 0x00070006, 0x40004, 2},
      {"PE32+", BuildPeImage(wide), 0xFEEF04BD, 0x00019C40, 0x00030004, 0x00090008, 0x00070006, 0x40004, 2},
      {"no version resource", BuildPeImage(none), 0, 0, 0, 0, 0, 0, 0},
      {"text file", "This is not a program.", 0, 0, 0, 0, 0, 0, 0},
      {"empty file", "", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixedFileInfo info = ReadFileVersion(WriteTestFile("image.dll", c.bytes));
    EXPECT_EQ(info.signature, c.signature);
    EXPECT_EQ(info.fileVersionMS, c.fileMS);
    EXPECT_EQ(info.fileVersionLS, c.fileLS);
    EXPECT_EQ(info.productVersionMS, c.productMS);
    EXPECT_EQ(info.productVersionLS, c.productLS);
    EXPECT_EQ(info.fileOS, c.fileOS);
    EXPECT_EQ(info.fileType, c.fileType);
  }
  EXPECT_EQ(ReadFileVersion(FreshTestFolder() + "missing.dll").signature, 0u);
  EXPECT_EQ(ReadFileVersion("").signature, 0u);
}

#ifdef DAROVAD_VERSION_SAMPLE
// A DLL made by the cross linker and resource compiler, with version 6.40000.81.69.
TEST(FileVersionContract, ReadsTheVersionOfALinkedDll) {
  std::ifstream in(DAROVAD_VERSION_SAMPLE, std::ios::binary);
  ASSERT_TRUE(in.good()) << DAROVAD_VERSION_SAMPLE;
  // The parentheses around the first iterator keep the line from being read as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FixedFileInfo info = ReadFileVersion(WriteTestFile("version_sample.dll", bytes));
  EXPECT_EQ(info.signature, 0xFEEF04BDu);
  // The high word 0x0006 is 6 and the low word 0x9C40 is 40000; in the next field 0x0051 is 81 and
  // 0x0045 is 69.
  EXPECT_EQ(info.fileVersionMS, 0x00069C40u);
  EXPECT_EQ(info.fileVersionLS, 0x00510045u);
  EXPECT_EQ(info.productVersionMS, 0x00050004u);
  EXPECT_EQ(info.productVersionLS, 0x00030002u);
  EXPECT_EQ(info.fileType, 2u);
  EXPECT_EQ(VersionPart(info, 1), -25536);
  EXPECT_EQ(CompareVersions(ParseVersionText("6.0.81.69"), info), 1);
}
#endif

}  // namespace
