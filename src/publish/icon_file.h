// icon_file.h: an .ico file as the icon resources of a group: each image, and the group directory that names them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct IconFile {
  std::vector<std::string> images;  // each image's bytes, in the file's order
  std::string group;                // the group resource, naming the images firstId, firstId + 1, ...
};

// Reads an .ico file's bytes; the group names its images from firstId up.
// False, with why, when it is not an icon file of at least one image lying
// inside it, each a PNG or a bitmap with its header.
bool ReadIconFile(const std::string& bytes, uint16_t firstId, IconFile* icon, std::string* why);
// The image ids a group resource names; none when it is no group.
std::vector<uint16_t> IconGroupIds(const std::string& group);
