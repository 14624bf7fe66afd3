// pe_image_fixture.h: builds small PE images with a version resource, for tests of file versions.
#pragma once
#include <cstdint>
#include <string>

struct PeImageFixture {
  bool pe32Plus = false;     // the 64-bit optional header
  bool withVersion = true;   // false: the resource tree holds type 24 instead of 16
  uint16_t fileVersion[4] = {1, 2, 3, 4};
  uint16_t productVersion[4] = {9, 8, 7, 6};
};

// Offsets inside the image built below, for tests that damage it.
const size_t kPeHeaderOffset = 0x40;
const size_t kPeResourceFileOffset = 0x200;
const size_t kPeVersionBlockOffset = kPeResourceFileOffset + 0x58;
const size_t kPeFixedInfoOffset = kPeVersionBlockOffset + 40;

inline void PutLe(std::string* image, size_t at, uint64_t value, int bytes) {
  if (image->size() < at + bytes) image->resize(at + bytes, '\0');
  for (int i = 0; i < bytes; ++i) (*image)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A DLL image of one section, .rsrc, at address 0x1000 and file offset 0x200,
// whose resource tree leads to a version block with the given versions.
inline std::string BuildPeImage(const PeImageFixture& f) {
  std::string image(0x400, '\0');
  image[0] = 'M', image[1] = 'Z';
  PutLe(&image, 0x3C, kPeHeaderOffset, 4);
  size_t pe = kPeHeaderOffset;
  image.replace(pe, 4, std::string("PE\0\0", 4));
  size_t optionalSize = f.pe32Plus ? 240 : 224;
  PutLe(&image, pe + 4, f.pe32Plus ? 0x8664 : 0x14C, 2);
  PutLe(&image, pe + 6, 1, 2);
  PutLe(&image, pe + 20, optionalSize, 2);
  PutLe(&image, pe + 22, f.pe32Plus ? 0x2022 : 0x2102, 2);
  size_t opt = pe + 24;
  PutLe(&image, opt, f.pe32Plus ? 0x20B : 0x10B, 2);
  if (f.pe32Plus) {
    PutLe(&image, opt + 24, 0x180000000ull, 8);
  } else {
    PutLe(&image, opt + 28, 0x10000000, 4);
  }
  PutLe(&image, opt + 32, 0x1000, 4);  // section alignment
  PutLe(&image, opt + 36, 0x200, 4);   // file alignment
  PutLe(&image, opt + 40, 4, 2);       // operating system version 4.0
  PutLe(&image, opt + 48, 4, 2);       // subsystem version 4.0
  PutLe(&image, opt + 56, 0x2000, 4);  // size of image
  PutLe(&image, opt + 60, 0x200, 4);   // size of headers
  PutLe(&image, opt + 68, 2, 2);       // GUI subsystem
  size_t countAt = f.pe32Plus ? 108 : 92;
  int wide = f.pe32Plus ? 8 : 4;
  for (int i = 0; i < 4; ++i) PutLe(&image, opt + 72 + i * wide, 0x100000, wide);
  PutLe(&image, opt + countAt, 16, 4);
  size_t directories = opt + countAt + 4;
  const uint32_t blockSize = 92;
  const uint32_t resourceSize = 0x58 + blockSize;
  PutLe(&image, directories + 16, 0x1000, 4);
  PutLe(&image, directories + 20, resourceSize, 4);
  size_t section = opt + optionalSize;
  image.replace(section, 5, ".rsrc");
  PutLe(&image, section + 8, resourceSize, 4);
  PutLe(&image, section + 12, 0x1000, 4);
  PutLe(&image, section + 16, 0x200, 4);
  PutLe(&image, section + 20, kPeResourceFileOffset, 4);
  PutLe(&image, section + 36, 0x40000040, 4);  // initialised data, readable

  // Three levels: type, id, language; then the data entry.
  size_t r = kPeResourceFileOffset;
  const uint64_t sub = 0x80000000u;
  PutLe(&image, r + 14, 1, 2);
  PutLe(&image, r + 16, f.withVersion ? 16 : 24, 4);
  PutLe(&image, r + 20, sub | 0x18, 4);
  PutLe(&image, r + 0x18 + 14, 1, 2);
  PutLe(&image, r + 0x18 + 16, 1, 4);
  PutLe(&image, r + 0x18 + 20, sub | 0x30, 4);
  PutLe(&image, r + 0x30 + 14, 1, 2);
  PutLe(&image, r + 0x30 + 16, 0x409, 4);
  PutLe(&image, r + 0x30 + 20, 0x48, 4);
  PutLe(&image, r + 0x48, 0x1000 + 0x58, 4);
  PutLe(&image, r + 0x48 + 4, blockSize, 4);

  size_t b = kPeVersionBlockOffset;
  PutLe(&image, b, blockSize, 2);
  PutLe(&image, b + 2, 52, 2);
  const char key[] = "VS_VERSION_INFO";
  for (size_t i = 0; key[i]; ++i) PutLe(&image, b + 6 + 2 * i, static_cast<unsigned char>(key[i]), 2);
  size_t v = kPeFixedInfoOffset;
  PutLe(&image, v, 0xFEEF04BD, 4);
  PutLe(&image, v + 4, 0x00010000, 4);
  PutLe(&image, v + 8, uint32_t(f.fileVersion[0]) << 16 | f.fileVersion[1], 4);
  PutLe(&image, v + 12, uint32_t(f.fileVersion[2]) << 16 | f.fileVersion[3], 4);
  PutLe(&image, v + 16, uint32_t(f.productVersion[0]) << 16 | f.productVersion[1], 4);
  PutLe(&image, v + 20, uint32_t(f.productVersion[2]) << 16 | f.productVersion[3], 4);
  PutLe(&image, v + 24, 0x3F, 4);
  PutLe(&image, v + 32, 0x40004, 4);
  PutLe(&image, v + 36, 2, 4);
  return image;
}
