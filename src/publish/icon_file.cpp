// icon_file.cpp: splits an .ico file into its images and writes the group directory the way resource compilers do.
#include "publish/icon_file.h"

#include "publish/block_bytes.h"
#include "publish/little_endian.h"

namespace {

const size_t kDirectory = 6, kFileEntry = 16, kGroupEntry = 14;
const uint32_t kMostImages = 64;

bool ImageLooksRight(const std::string& image) {
  if (image.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return true;
  return image.size() >= 40 && GetLe32(image, 0) == 40;
}

}  // namespace

bool ReadIconFile(const std::string& bytes, uint16_t firstId, IconFile* icon, std::string* why) {
  *icon = IconFile();
  uint32_t count = bytes.size() >= kDirectory ? GetLe16(bytes, 4) : 0;
  if (bytes.size() < kDirectory || GetLe16(bytes, 0) != 0 || GetLe16(bytes, 2) != 1 || count == 0 ||
      count > kMostImages || bytes.size() < kDirectory + count * kFileEntry) {
    *why = "not an icon file";
    return false;
  }
  AppendLe(&icon->group, 0, 2);
  AppendLe(&icon->group, 1, 2);
  AppendLe(&icon->group, count, 2);
  for (uint32_t i = 0; i < count; ++i) {
    size_t entry = kDirectory + i * kFileEntry;
    uint64_t size = GetLe32(bytes, entry + 8), at = GetLe32(bytes, entry + 12);
    if (size == 0 || at + size > bytes.size()) {
      *why = "not an icon file: image " + std::to_string(i + 1) + " leaves the file";
      return false;
    }
    std::string image = bytes.substr(static_cast<size_t>(at), static_cast<size_t>(size));
    if (!ImageLooksRight(image)) {
      *why = "not an icon file: image " + std::to_string(i + 1) + " is neither a PNG nor a bitmap";
      return false;
    }
    // The group entry is the file's entry with the image's id in place of its offset.
    icon->group += bytes.substr(entry, 12);
    AppendLe(&icon->group, firstId + i, 2);
    icon->images.push_back(image);
  }
  return true;
}

std::vector<uint16_t> IconGroupIds(const std::string& group) {
  std::vector<uint16_t> ids;
  if (group.size() < kDirectory || GetLe16(group, 2) != 1) return ids;
  uint32_t count = GetLe16(group, 4);
  if (group.size() < kDirectory + count * kGroupEntry) return ids;
  for (uint32_t i = 0; i < count; ++i) ids.push_back(static_cast<uint16_t>(GetLe16(group, kDirectory + i * kGroupEntry + 12)));
  return ids;
}
