// pe_resources_contract_test.cpp: the resource writer gives the very same bytes in the native and the 32-bit Windows build, as both builds of darovad-publish must.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publish/pe_resources.h"
#include "support/pe_sections_fixture.h"
#include "support/sha256_hex.h"

namespace {

PeResource Resource(const std::string& type, uint16_t typeId, const std::string& name, uint16_t nameId,
                    uint16_t language, const std::string& data) {
  PeResource r;
  r.type.text = type, r.type.id = typeId, r.name.text = name, r.name.id = nameId;
  r.language = language, r.data = data, r.codePage = language == 0 ? 0 : 1252;
  return r;
}

TEST(PeResourcesContract, TheWrittenImageIsTheSameInBothBuilds) {
  // Given out of order: names and ids, several languages, data of odd lengths.
  std::vector<PeResource> list = {
      Resource("", kResourceString, "", 1, 0x409, std::string("\x04\0A\0c\0m\0e\0", 10)),
      Resource("PUBLISHERKEY", 0, "", 2, 0x409, "key two"),
      Resource("", kResourceBitmap, "LOGO", 0, 0x407, std::string(0x1234, 'L')),
      Resource("PUBLISHERKEY", 0, "", 1, 0x409, "key one"),
      Resource("", kResourceBitmap, "", 101, 0x409, std::string(0x321, 'B')),
      Resource("", kResourceBitmap, "", 101, 0, "neutral"),
      Resource("\xC3\x84RGER", 0, "\xF0\x9F\x98\x80", 0, 0, "x"),
  };
  std::string image, why;
  ASSERT_TRUE(WritePeResources(BuildStubImage("appended"), list, &image, &why)) << why;
  // Pinned bytes: a change of the layout changes them in both builds at once, on purpose.
  EXPECT_EQ(image.size(), 0x1E08u);
  EXPECT_EQ(Sha256Hex(image), "b9c03f69829b6bd4f0a113665369528930786b66d6297ccb36a3150f6837c264");
}

}  // namespace
