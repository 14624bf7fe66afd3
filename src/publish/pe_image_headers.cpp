// pe_image_headers.cpp: walks the DOS stub's pointer to the PE headers and the section table, every size checked first.
#include "publish/pe_image_headers.h"

#include "publish/little_endian.h"

namespace {

const uint32_t kPe32Magic = 0x10B;
const size_t kFileHeaderBytes = 20;
const size_t kSectionHeaderBytes = 40;
// The optional header's fields before its data directories.
const size_t kDirectoriesAt = 96;
const size_t kDirectoryCountAt = 92;

}  // namespace

bool ReadPeImageHeaders(const std::string& image, PeImageHeaders* headers, std::string* why) {
  *headers = PeImageHeaders();
  if (image.size() < 64 || image[0] != 'M' || image[1] != 'Z') {
    *why = "not a Windows program: no MZ header";
    return false;
  }
  uint64_t pe = GetLe32(image, 0x3C);
  if (pe + 4 + kFileHeaderBytes > image.size() || image.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
    *why = "not a PE image: no PE header where the MZ header points";
    return false;
  }
  size_t fileHeader = static_cast<size_t>(pe) + 4;
  uint32_t sectionCount = GetLe16(image, fileHeader + 2);
  uint32_t optionalSize = GetLe16(image, fileHeader + 16);
  size_t optional = fileHeader + kFileHeaderBytes;
  if (optionalSize < 2 || optional + optionalSize > image.size()) {
    *why = "the optional header leaves the file";
    return false;
  }
  if (GetLe16(image, optional) != kPe32Magic) {
    *why = "not a 32-bit image (PE32): its optional header is of another kind";
    return false;
  }
  if (optionalSize < kDirectoriesAt) {
    *why = "the optional header is too short for a PE32 image";
    return false;
  }
  uint64_t directoryCount = GetLe32(image, optional + kDirectoryCountAt);
  if (directoryCount * 8 > optionalSize - kDirectoriesAt) {
    *why = "the data directories leave the optional header";
    return false;
  }
  uint64_t sectionTableEnd = uint64_t(optional) + optionalSize + uint64_t(sectionCount) * kSectionHeaderBytes;
  if (sectionTableEnd > image.size()) {
    *why = "the section table leaves the file";
    return false;
  }
  headers->fileHeaderAt = fileHeader;
  headers->optionalHeaderAt = optional;
  headers->directoriesAt = optional + kDirectoriesAt;
  headers->sectionTableEnd = static_cast<size_t>(sectionTableEnd);
  headers->entryPoint = GetLe32(image, optional + 16);
  headers->sectionAlignment = GetLe32(image, optional + 32);
  headers->fileAlignment = GetLe32(image, optional + 36);
  for (uint32_t i = 0; i < directoryCount; ++i) {
    size_t at = headers->directoriesAt + i * 8;
    headers->directories.push_back({GetLe32(image, at), GetLe32(image, at + 4)});
  }
  for (uint32_t i = 0; i < sectionCount; ++i) {
    PeSection s;
    s.headerAt = optional + optionalSize + i * kSectionHeaderBytes;
    s.name = image.substr(s.headerAt, 8);
    s.name.resize(s.name.find('\0') == std::string::npos ? s.name.size() : s.name.find('\0'));
    s.virtualSize = GetLe32(image, s.headerAt + kPeSectionVirtualSizeAt);
    s.virtualAddress = GetLe32(image, s.headerAt + kPeSectionVirtualAddressAt);
    s.rawSize = GetLe32(image, s.headerAt + kPeSectionRawSizeAt);
    s.rawOffset = GetLe32(image, s.headerAt + kPeSectionRawOffsetAt);
    s.characteristics = GetLe32(image, s.headerAt + 36);
    headers->sections.push_back(s);
  }
  return true;
}

PeDataDirectory PeDirectory(const PeImageHeaders& headers, size_t index) {
  return index < headers.directories.size() ? headers.directories[index] : PeDataDirectory();
}

uint32_t PeSectionFileBytes(const PeSection& section, size_t imageSize) {
  uint64_t bytes = section.rawSize;
  // A virtual size of 0 is taken as the raw size, as the loader does.
  if (section.virtualSize != 0 && section.virtualSize < bytes) bytes = section.virtualSize;
  if (section.rawOffset >= imageSize) return 0;
  if (bytes > imageSize - section.rawOffset) bytes = imageSize - section.rawOffset;
  return static_cast<uint32_t>(bytes);
}

bool PeFileOffsetOfRva(const PeImageHeaders& headers, size_t imageSize, uint32_t rva, uint32_t count,
                       size_t* offset) {
  for (const PeSection& s : headers.sections) {
    uint32_t held = PeSectionFileBytes(s, imageSize);
    if (held == 0 || rva < s.virtualAddress) continue;
    uint64_t into = uint64_t(rva) - s.virtualAddress;
    if (into + count > held) continue;
    *offset = static_cast<size_t>(s.rawOffset + into);
    return true;
  }
  return false;
}
