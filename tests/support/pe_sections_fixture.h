// pe_sections_fixture.h: a small PE32 program laid out as the stub is (code, resources, then base relocations), for tests of the resource writer.
#pragma once
#include <cstdint>
#include <string>

#include "support/pe_image_fixture.h"

// Where the parts of the image built below lie.
const size_t kStubPeHeader = 0x80;
const size_t kStubOptionalHeader = kStubPeHeader + 24;
const size_t kStubSectionTable = kStubOptionalHeader + 224;
const size_t kStubResourceFileOffset = 0x400;
const uint32_t kStubResourceRva = 0x2000;
const size_t kStubRelocationFileOffset = 0x600;

// Sections .text (0x1000), .rsrc (0x2000, an empty resource tree) and .reloc
// (0x3000, one block), file alignment 0x200, section alignment 0x1000, and
// `overlay` appended after the last section.
inline std::string BuildStubImage(const std::string& overlay = std::string()) {
  std::string image(0x800, '\0');
  image[0] = 'M', image[1] = 'Z';
  PutLe(&image, 0x3C, kStubPeHeader, 4);
  size_t pe = kStubPeHeader;
  image.replace(pe, 4, std::string("PE\0\0", 4));
  PutLe(&image, pe + 4, 0x14C, 2);
  PutLe(&image, pe + 6, 3, 2);
  PutLe(&image, pe + 8, 0x5EED1234, 4);  // a time stamp the writer must keep
  PutLe(&image, pe + 20, 224, 2);
  PutLe(&image, pe + 22, 0x0102, 2);
  size_t opt = kStubOptionalHeader;
  PutLe(&image, opt, 0x10B, 2);
  PutLe(&image, opt + 4, 0x200, 4);      // size of code
  PutLe(&image, opt + 8, 0x400, 4);      // size of initialised data
  PutLe(&image, opt + 16, 0x1000, 4);    // entry point
  PutLe(&image, opt + 28, 0x400000, 4);  // image base
  PutLe(&image, opt + 32, 0x1000, 4);
  PutLe(&image, opt + 36, 0x200, 4);
  PutLe(&image, opt + 40, 4, 2);
  PutLe(&image, opt + 48, 4, 2);
  PutLe(&image, opt + 56, 0x4000, 4);  // size of image
  PutLe(&image, opt + 60, 0x400, 4);   // size of headers
  PutLe(&image, opt + 68, 3, 2);       // console
  for (int i = 0; i < 4; ++i) PutLe(&image, opt + 72 + i * 4, 0x100000, 4);
  PutLe(&image, opt + 92, 16, 4);
  size_t directories = opt + 96;
  PutLe(&image, directories + 2 * 8, kStubResourceRva, 4);
  PutLe(&image, directories + 2 * 8 + 4, 16, 4);
  PutLe(&image, directories + 5 * 8, 0x3000, 4);
  PutLe(&image, directories + 5 * 8 + 4, 12, 4);
  struct Section {
    const char* name;
    uint32_t virtualSize, address, rawOffset, flags;
  } sections[] = {
      {".text", 0x10, 0x1000, 0x200, 0x60000020},
      {".rsrc", 16, kStubResourceRva, kStubResourceFileOffset, 0xC0000040},
      {".reloc", 12, 0x3000, kStubRelocationFileOffset, 0x42000040},
  };
  for (size_t i = 0; i < 3; ++i) {
    size_t s = kStubSectionTable + i * 40;
    image.replace(s, std::string(sections[i].name).size(), sections[i].name);
    PutLe(&image, s + 8, sections[i].virtualSize, 4);
    PutLe(&image, s + 12, sections[i].address, 4);
    PutLe(&image, s + 16, 0x200, 4);
    PutLe(&image, s + 20, sections[i].rawOffset, 4);
    PutLe(&image, s + 36, sections[i].flags, 4);
  }
  image[0x200] = '\xC3';  // ret
  // One relocation block: page 0x1000, a HIGHLOW fix at +4 and a padding entry.
  PutLe(&image, kStubRelocationFileOffset, 0x1000, 4);
  PutLe(&image, kStubRelocationFileOffset + 4, 12, 4);
  PutLe(&image, kStubRelocationFileOffset + 8, 0x3004, 2);
  return image + overlay;
}
