// pe_version_posix.cpp: walks a PE image's headers and resource tree to its version block.
#include "platform/posix/pe_version_posix.h"

#include <vector>

namespace {

const uint32_t kHighBit = 0x80000000u;
const uint32_t kVersionType = 16;
const uint32_t kVersionId = 1;
// A version block's fixed information follows a short key; more is never needed.
const uint32_t kBlockBytesRead = 1024;

uint32_t Le16(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

uint32_t Le32(const std::string& b, size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

struct Section {
  uint32_t virtualAddress;
  uint32_t rawSize;
  uint32_t rawOffset;
};

class PeImage {
 public:
  explicit PeImage(const ImageReader& read) : read_(read) {}

  bool LoadHeaders(uint32_t* resourceRva) {
    std::string dos;
    if (!read_(0, 64, &dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
    uint64_t nt = Le32(dos, 0x3C);
    std::string file;
    if (!read_(nt, 24, &file) || file.compare(0, 4, std::string("PE\0\0", 4)) != 0) return false;
    uint32_t sectionCount = Le16(file, 6);
    uint32_t optionalSize = Le16(file, 20);
    std::string optional;
    if (optionalSize < 2 || !read_(nt + 24, optionalSize, &optional)) return false;
    size_t countAt, directoriesAt;
    uint32_t magic = Le16(optional, 0);
    if (magic == 0x10B) {
      countAt = 92, directoriesAt = 96;
    } else if (magic == 0x20B) {
      countAt = 108, directoriesAt = 112;
    } else {
      return false;
    }
    // The resource table is the third data directory.
    if (optional.size() < directoriesAt + 24 || Le32(optional, countAt) < 3) return false;
    *resourceRva = Le32(optional, directoriesAt + 16);
    std::string table;
    if (!read_(nt + 24 + optionalSize, sectionCount * 40, &table)) return false;
    for (uint32_t i = 0; i < sectionCount; ++i) {
      size_t at = i * 40;
      sections_.push_back({Le32(table, at + 12), Le32(table, at + 16), Le32(table, at + 20)});
    }
    return *resourceRva != 0;
  }

  // Reads count bytes at an address of the loaded image, from the section
  // that holds them in the file; bytes a section only gets zero-filled at load
  // time count as missing.
  bool ReadRva(uint64_t rva, uint32_t count, std::string* bytes) const {
    for (const Section& s : sections_) {
      if (rva >= s.virtualAddress && rva + count <= uint64_t(s.virtualAddress) + s.rawSize)
        return read_(uint64_t(s.rawOffset) + (rva - s.virtualAddress), count, bytes);
    }
    return false;
  }

 private:
  const ImageReader& read_;
  std::vector<Section> sections_;
};

// The data of the directory entry with the wanted id (or the first entry when
// anyId), as stored; false when the directory has none.
bool FindEntry(const PeImage& image, uint64_t directoryRva, bool anyId, uint32_t id,
               uint32_t* data) {
  std::string header;
  if (!image.ReadRva(directoryRva, 16, &header)) return false;
  uint32_t named = Le16(header, 12), ids = Le16(header, 14);
  std::string entries;
  if (named + ids == 0 || !image.ReadRva(directoryRva + 16, (named + ids) * 8, &entries))
    return false;
  for (uint32_t i = anyId ? 0 : named; i < named + ids; ++i) {
    uint32_t name = Le32(entries, i * 8);
    if (anyId || (!(name & kHighBit) && name == id)) {
      *data = Le32(entries, i * 8 + 4);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string PeFixedFileInfo(const ImageReader& read) {
  PeImage image(read);
  uint32_t root = 0;
  if (!image.LoadHeaders(&root)) return std::string();
  uint32_t typeEntry, nameEntry, languageEntry;
  if (!FindEntry(image, root, false, kVersionType, &typeEntry) || !(typeEntry & kHighBit))
    return std::string();
  if (!FindEntry(image, root + uint64_t(typeEntry & ~kHighBit), false, kVersionId, &nameEntry) ||
      !(nameEntry & kHighBit))
    return std::string();
  if (!FindEntry(image, root + uint64_t(nameEntry & ~kHighBit), true, 0, &languageEntry) ||
      (languageEntry & kHighBit))
    return std::string();
  std::string dataEntry;
  if (!image.ReadRva(root + uint64_t(languageEntry), 16, &dataEntry)) return std::string();
  uint32_t blockRva = Le32(dataEntry, 0);
  uint32_t blockSize = Le32(dataEntry, 4);
  std::string block;
  uint32_t wanted = blockSize < kBlockBytesRead ? blockSize : kBlockBytesRead;
  if (wanted < 6 || !image.ReadRva(blockRva, wanted, &block)) return std::string();
  // wLength, wValueLength, wType, then the NUL-terminated UTF-16 key; the
  // value starts at the next 32-bit boundary.
  uint32_t valueLength = Le16(block, 2);
  size_t at = 6;
  while (at + 1 < block.size() && Le16(block, at) != 0) at += 2;
  at += 2;
  at = (at + 3) & ~size_t(3);
  if (valueLength > 52) valueLength = 52;
  if (at + valueLength > block.size()) return std::string();
  return block.substr(at, valueLength);
}

std::string PeFixedFileInfoOfBytes(const std::string& image) {
  return PeFixedFileInfo([&image](uint64_t offset, uint32_t count, std::string* bytes) {
    if (offset > image.size() || count > image.size() - offset) return false;
    bytes->assign(image, static_cast<size_t>(offset), count);
    return true;
  });
}
