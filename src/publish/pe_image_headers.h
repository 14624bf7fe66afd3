// pe_image_headers.h: the headers of a PE32 image that its resource reader and writer need, each checked against the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PeSection {
  size_t headerAt = 0;  // where its 40-byte header lies in the file
  std::string name;     // up to 8 characters, as stored
  uint32_t virtualSize = 0;
  uint32_t virtualAddress = 0;
  uint32_t rawSize = 0;
  uint32_t rawOffset = 0;
  uint32_t characteristics = 0;
};

struct PeDataDirectory {
  uint32_t rva = 0;
  uint32_t size = 0;
};

// Data directories by their place in the table.
const size_t kPeCertificateDirectory = 4;  // its address is a file offset, not an RVA
const size_t kPeResourceDirectory = 2;
const size_t kPeRelocationDirectory = 5;

struct PeImageHeaders {
  size_t fileHeaderAt = 0;      // the COFF file header, after "PE\0\0"
  size_t optionalHeaderAt = 0;  // the PE32 optional header
  size_t directoriesAt = 0;     // its data directories
  size_t sectionTableEnd = 0;   // where the last section header ends
  uint32_t entryPoint = 0;
  uint32_t sectionAlignment = 0;
  uint32_t fileAlignment = 0;
  std::vector<PeDataDirectory> directories;  // as many as the header says, all inside it
  std::vector<PeSection> sections;           // in the table's order
};

// Offsets inside the optional header of a PE32 image.
const size_t kPeSizeOfInitializedDataAt = 8;
const size_t kPeSizeOfImageAt = 56;
const size_t kPeCheckSumAt = 64;
// Offsets inside the file header and a section header.
const size_t kPeSymbolTableAt = 8;
const size_t kPeSectionVirtualSizeAt = 8;
const size_t kPeSectionVirtualAddressAt = 12;
const size_t kPeSectionRawSizeAt = 16;
const size_t kPeSectionRawOffsetAt = 20;

// The headers of a PE32 image; false, with why, when the bytes are no PE32
// image (PE32+ included) or a header, the data directories or the section
// table leave the file.
bool ReadPeImageHeaders(const std::string& image, PeImageHeaders* headers, std::string* why);

// The directory's entry, or an empty one when the header has too few.
PeDataDirectory PeDirectory(const PeImageHeaders& headers, size_t index);

// The file offset of count bytes at rva when one section holds all of them
// in the file (not just in memory, zero-filled); false otherwise.
bool PeFileOffsetOfRva(const PeImageHeaders& headers, size_t imageSize, uint32_t rva, uint32_t count,
                       size_t* offset);

// How many bytes of the section the file holds: its raw data up to its
// virtual size, and no further than the file.
uint32_t PeSectionFileBytes(const PeSection& section, size_t imageSize);
