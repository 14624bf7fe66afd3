// pe_resources_test.cpp: the PE resource reader and writer of darovad-publish on a small program laid out as the stub is: round trips, the headers the writer fixes, refusals, and damaged images.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/posix/pe_version_posix.h"
#include "publish/pe_checksum.h"
#include "publish/pe_resources.h"
#include "support/pe_sections_fixture.h"

namespace {

PeResource Resource(PeResourceKey type, PeResourceKey name, uint16_t language, const std::string& data,
                    uint32_t codePage = 0) {
  PeResource r;
  r.type = type, r.name = name, r.language = language, r.data = data, r.codePage = codePage;
  return r;
}

PeResourceKey Id(uint16_t id) { return PeResourceKey{id, ""}; }
PeResourceKey Named(const std::string& text) { return PeResourceKey{0, text}; }

std::string Describe(const std::vector<PeResource>& list) {
  std::string text;
  for (const PeResource& r : list)
    text += (r.type.text.empty() ? std::to_string(r.type.id) : r.type.text) + "/" +
            (r.name.text.empty() ? std::to_string(r.name.id) : r.name.text) + "/" + std::to_string(r.language) +
            " cp" + std::to_string(r.codePage) + " " + std::to_string(r.data.size()) + " bytes: " +
            r.data.substr(0, 16) + "\n";
  return text;
}

uint32_t Le32At(const std::string& image, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(image[at + i]);
  return value;
}

// A version block whose fixed information the native version reader finds.
std::string VersionBlock() {
  PeImageFixture f;
  std::string image = BuildPeImage(f);
  return image.substr(kPeVersionBlockOffset, 92);
}

// The stub's kinds of resources, given out of the section's order.
std::vector<PeResource> BrandingList() {
  return {
      Resource(Id(kResourceString), Id(1), 0x409, std::string("\x03\0A\0c\0m\0", 8) + std::string(30, '\0')),
      Resource(Named("PUBLISHERKEY"), Id(2), 0x409, "second key"),
      Resource(Id(kResourceBitmap), Id(101), 0x409, std::string(0x1800, 'B')),
      Resource(Named("PUBLISHERKEY"), Id(1), 0x409, "first key"),
      Resource(Id(kResourceVersion), Id(1), 0x409, VersionBlock(), 1252),
      Resource(Id(kResourceBitmap), Id(101), 0x407, "german"),
      Resource(Named("AFTER_"), Named("ZED"), 0, ""),
      Resource(Named("AFTER_"), Named("ALPHA"), 0, "a"),
      Resource(Named("AFTERB"), Id(7), 0, "b"),
      Resource(Id(kResourceManifest), Id(1), 0x409, "<assembly/>"),
  };
}

// The same list in the section's order: names first (ASCII case aside: "_"
// sorts after "B"), then numbers; languages ascending.
std::vector<PeResource> SortedBrandingList() {
  std::vector<PeResource> list = BrandingList();
  return {list[8], list[7], list[6], list[3], list[1], list[5], list[2], list[0], list[4], list[9]};
}

TEST(PeResources, WrittenResourcesReadBackInTheSectionsOrder) {
  std::string image;
  std::string why;
  ASSERT_TRUE(WritePeResources(BuildStubImage(), BrandingList(), &image, &why)) << why;
  std::vector<PeResource> read;
  ASSERT_TRUE(ReadPeResources(image, &read, &why)) << why;
  EXPECT_EQ(Describe(read), Describe(SortedBrandingList()));
  for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].data, SortedBrandingList()[i].data) << i;
  // Another reader finds the version block through the new tree.
  EXPECT_EQ(PeFixedFileInfoOfBytes(image), VersionBlock().substr(40, 52));

  // The read list, written again, gives the very same bytes.
  std::string again;
  ASSERT_TRUE(WritePeResources(image, read, &again, &why)) << why;
  EXPECT_TRUE(again == image);
}

TEST(PeResources, TheHeadersFollowTheNewSection) {
  const std::string overlay = "appended data";
  std::string stub = BuildStubImage(overlay);
  PutLe(&stub, kStubPeHeader + 12, 0x800, 4);  // a symbol table at the file's end, as strip leaves one
  std::string image, why;
  ASSERT_TRUE(WritePeResources(stub, BrandingList(), &image, &why)) << why;
  const size_t opt = kStubOptionalHeader, rsrc = kStubSectionTable + 40, reloc = kStubSectionTable + 80;
  uint32_t contents = Le32At(image, rsrc + 8);
  uint32_t raw = Le32At(image, rsrc + 16);
  EXPECT_GT(contents, 0x1800u);
  EXPECT_EQ(raw, (contents + 0x1FF) / 0x200 * 0x200);
  EXPECT_EQ(Le32At(image, opt + 96 + 2 * 8 + 4), contents);
  uint32_t relocAddress = (kStubResourceRva + contents + 0xFFF) / 0x1000 * 0x1000;
  EXPECT_EQ(Le32At(image, reloc + 12), relocAddress);
  EXPECT_EQ(Le32At(image, reloc + 20), kStubResourceFileOffset + raw);
  EXPECT_EQ(Le32At(image, opt + 96 + 5 * 8), relocAddress);
  EXPECT_EQ(Le32At(image, opt + 56), relocAddress + 0x1000);  // size of image
  EXPECT_EQ(Le32At(image, opt + 8), 0x400 - 0x200 + raw);     // size of initialised data
  EXPECT_EQ(image.substr(kStubResourceFileOffset + raw, 0x200), stub.substr(kStubRelocationFileOffset, 0x200));
  EXPECT_EQ(image.substr(image.size() - overlay.size()), overlay);
  EXPECT_EQ(Le32At(image, kStubPeHeader + 12), image.size() - overlay.size());
  EXPECT_EQ(Le32At(image, kStubPeHeader + 8), 0x5EED1234u);  // the time stamp, kept
  EXPECT_EQ(Le32At(image, opt + 64), PeChecksum(image, opt + 64));
  // Everything before the resources is the stub's but for the fields above.
  std::string kept = image.substr(0, kStubResourceFileOffset), old = stub.substr(0, kStubResourceFileOffset);
  for (size_t field : {opt + 8, opt + 56, opt + 64, opt + 96 + 20, opt + 96 + 40, rsrc + 8, rsrc + 16, reloc + 12,
                       reloc + 20, kStubPeHeader + 12})
    kept.replace(field, 4, old, field, 4);
  EXPECT_TRUE(kept == old);

  // Written back with nothing, the relocations move back where they were.
  std::string empty;
  ASSERT_TRUE(WritePeResources(image, {}, &empty, &why)) << why;
  EXPECT_EQ(Le32At(empty, reloc + 12), 0x3000u);
  EXPECT_TRUE(empty.substr(0, 0x800) == BuildStubImage().substr(0, 0x800).replace(opt + 64, 4, empty, opt + 64, 4)
                                             .replace(kStubPeHeader + 12, 4, empty, kStubPeHeader + 12, 4));
  std::vector<PeResource> none;
  ASSERT_TRUE(ReadPeResources(empty, &none, &why)) << why;
  EXPECT_TRUE(none.empty());
}

TEST(PeResources, TheChecksumIsTheStandardOne) {
  // Words 0x0201 and 0x0403, the field at 4 skipped, a last odd byte 0x05, a carry folded, plus the length 11.
  std::string bytes("\x01\x02\x03\x04\xAA\xBB\xCC\xDD\xFF\xFF\x05", 11);
  EXPECT_EQ(PeChecksum(bytes, 4), ((0x0201 + 0x0403 + 0xFFFF + 0x0005) & 0xFFFF) + 1 + 11u);
  // A field at an odd offset counts as zeros just the same.
  std::string zeroed = bytes;
  zeroed.replace(3, 4, 4, '\0');
  EXPECT_EQ(PeChecksum(bytes, 3), PeChecksum(zeroed, 100));
}

TEST(PeResources, ImagesTheWriterCannotTakeAreRefusedWithWhy) {
  const size_t opt = kStubOptionalHeader, reloc = kStubSectionTable + 80;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    const char* why;
  } cases[] = {
      {"a certificate table", opt + 96 + 4 * 8 + 4, 0x100, "signed"},
      {"PE32+", opt, 0x20B, "PE32"},
      {"relocations of no directory", opt + 96 + 5 * 8, 0, ".reloc after the resources"},
      {"the entry point in the relocations", opt + 16, 0x3000, "entry point lies in the resources or after"},
      {"imports among the resources", opt + 96 + 1 * 8, 0x2008, "directory 1 reaches into the resources"},
      {"imports past the sections", opt + 96 + 1 * 8, 0x7000, "directory 1 reaches into the resources"},
      {"no resource directory", opt + 96 + 2 * 8, 0, "no resource section"},
      {"resources inside a section", opt + 96 + 2 * 8, 0x2004, "no resource section"},
      {"a section after the resources in the file only", kStubSectionTable + 20, 0x700, ".text lies in the file after"},
      {"relocations beyond the file", reloc + 20, 0x10000, "does not lie in the file"},
      {"overlapping sections", kStubSectionTable + 8, 0x1400, "overlap"},
      {"a symbol table among the relocations", kStubPeHeader + 12, 0x700, "symbol table lies among"},
      {"a symbol table beyond the file", kStubPeHeader + 12, 0xFFFFFFFF, "symbol table lies beyond"},
      {"a file alignment of 3", opt + 36, 3, "alignment"},
      {"sections aligned below a page", opt + 32, 0x200, "less than a page"},
      {"a pointer among the resources", kStubRelocationFileOffset, 0x2000, "relocation fixes a pointer inside"},
      {"a relocation block of 4 bytes", kStubRelocationFileOffset + 4, 4, "block of the base relocations"},
      {"relocations beyond their section", opt + 96 + 5 * 8 + 4, 0x1000, "relocations leave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string image = BuildStubImage();
    PutLe(&image, c.at, c.value, c.at == opt ? 2 : 4);
    std::string out = "untouched", why;
    EXPECT_FALSE(WritePeResources(image, BrandingList(), &out, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(out, "untouched");
  }
  EXPECT_TRUE(PeIsSigned([] {
    std::string image = BuildStubImage();
    PutLe(&image, kStubOptionalHeader + 96 + 4 * 8, 0x800, 4);
    return image;
  }()));
  EXPECT_FALSE(PeIsSigned(BuildStubImage()));
  EXPECT_FALSE(PeIsSigned("MZ"));
}

TEST(PeResources, ListsTheWriterCannotLayOutAreRefusedWithWhy) {
  struct Case {
    const char* what;
    std::vector<PeResource> list;
    const char* why;
  } cases[] = {
      {"one key twice", {Resource(Id(6), Id(1), 9, "a"), Resource(Id(6), Id(1), 9, "b")}, "two resources of type 6, name 1"},
      {"a name of no UTF-8", {Resource(Named("\xFF"), Id(1), 0, "")}, "not UTF-8"},
      {"an overlong UTF-8 form", {Resource(Id(6), Named("\xC0\x80"), 0, "")}, "not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out, why;
    EXPECT_FALSE(WritePeResources(BuildStubImage(), c.list, &out, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  // Every language a resource can have: one more than a table can count.
  std::vector<PeResource> languages;
  for (uint32_t language = 0; language <= 0xFFFF; ++language)
    languages.push_back(Resource(Id(6), Id(1), static_cast<uint16_t>(language), ""));
  std::string out, why;
  EXPECT_FALSE(WritePeResources(BuildStubImage(), languages, &out, &why));
  EXPECT_NE(why.find("65535 numbered entries"), std::string::npos) << why;
  languages.pop_back();
  EXPECT_TRUE(WritePeResources(BuildStubImage(), languages, &out, &why)) << why;
}

TEST(PeResources, NamesBeyondAsciiComeBackAsTheyWere) {
  // An umlaut, a character outside the basic plane, and half a surrogate pair alone.
  std::vector<PeResource> list = {Resource(Named("\xC3\x84RGER"), Named("\xF0\x9F\x98\x80"), 0, "x"),
                                  Resource(Named("LONE"), Named("\xED\xA0\x80"), 0, "y")};
  std::string image, why;
  ASSERT_TRUE(WritePeResources(BuildStubImage(), list, &image, &why)) << why;
  std::vector<PeResource> read;
  ASSERT_TRUE(ReadPeResources(image, &read, &why)) << why;
  EXPECT_EQ(Describe(read), Describe({list[1], list[0]}));
}

// One resource of type 6, id 1, language 0x409: the root's entry at +16, the
// type's table at +24, the names' at +48, the data entry at +72, the data at +88.
std::string OneStringImage() {
  std::string image, why;
  WritePeResources(BuildStubImage(), {Resource(Id(6), Id(1), 0x409, "abc")}, &image, &why);
  return image;
}

TEST(PeResources, DamagedImagesGiveFalseWithWhy) {
  const size_t r = kStubResourceFileOffset;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    int bytes;
    const char* why;
  } cases[] = {
      {"no MZ", 0, 'X', 1, "MZ"},
      {"PE header beyond the file", 0x3C, 0xFFFFFFF0, 4, "no PE header"},
      {"optional header beyond the file", kStubPeHeader + 20, 0xFFFF, 2, "optional header leaves"},
      {"data directories beyond their header", kStubOptionalHeader + 92, 0x40000000, 4, "data directories"},
      {"section table beyond the file", kStubPeHeader + 6, 0xFFFF, 2, "section table"},
      {"resource table outside every section", kStubOptionalHeader + 96 + 16, 0x9000, 4, "outside the file's sections"},
      {"data at an RVA out of range", r + 72, 0x9000, 4, "outside the file's sections"},
      {"data longer than its section", r + 76, 0x1000, 4, "outside the file's sections"},
      {"a root that holds itself", r + 20, 0x80000000, 4, "loops"},
      {"a language that holds a table", r + 68, 0x80000030, 4, "deeper than its languages"},
      {"a type without a table", r + 20, 0x18, 4, "no table of names"},
      {"a name without a table", r + 44, 0x30, 4, "no table of languages"},
      {"a table beyond the section", r + 20, 0x80001000, 4, "leaves the section"},
      {"huge entry counts", r + 12, 0xFFFFFFFF, 4, "leave the section"},
      {"a name beyond the section", r + 16, 0x80001000, 4, "name leaves the section"},
      {"an empty name", r + 16, 0x80000050, 4, "name is empty"},
      {"a number above 65535", r + 40, 0x10000, 4, "above 65535"},
      {"a named language", r + 64, 0x8000004C, 4, "no number"},
      {"a data entry beyond the section", r + 68, 0x1000, 4, "data entry leaves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string image = OneStringImage();
    PutLe(&image, c.at, c.value, c.bytes);
    if (std::string(c.what) == "an empty name") PutLe(&image, r + 0x50, 0, 2);
    std::vector<PeResource> read(1);
    std::string why;
    EXPECT_FALSE(ReadPeResources(image, &read, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_TRUE(read.empty());
  }
}

TEST(PeResources, TablesThatShareOrRepeatAreRefused) {
  const size_t r = kStubResourceFileOffset;
  std::string image, why;
  ASSERT_TRUE(WritePeResources(BuildStubImage(), {Resource(Id(2), Id(1), 0, "a"), Resource(Id(6), Id(1), 0, "b")},
                               &image, &why));
  std::vector<PeResource> read;
  // Both types lead to the first type's table.
  std::string shared = image;
  PutLe(&shared, r + 28, Le32At(image, r + 20), 4);
  EXPECT_FALSE(ReadPeResources(shared, &read, &why));
  EXPECT_NE(why.find("reached twice"), std::string::npos) << why;
  std::string twice = image;
  PutLe(&twice, r + 24, 2, 4);
  EXPECT_FALSE(ReadPeResources(twice, &read, &why));
  EXPECT_NE(why.find("lists 2 twice"), std::string::npos) << why;
}

TEST(PeResources, EveryCutOfAnImageIsReadOrRefusedWithoutHarm) {
  std::string image, why;
  ASSERT_TRUE(WritePeResources(BuildStubImage(), BrandingList(), &image, &why)) << why;
  for (size_t length = 0; length < image.size(); length += 7) {
    std::vector<PeResource> read;
    std::string out;
    if (ReadPeResources(image.substr(0, length), &read, &why)) EXPECT_LE(read.size(), BrandingList().size());
    WritePeResources(image.substr(0, length), read, &out, &why);
  }
}

}  // namespace
