// version_resource.h: the version resource (VS_VERSIONINFO) of a branded wizard, made and read.
//
// It is laid out as the wizard's own .rc makes it: the fixed file information
// (an application for 32-bit Windows), one string table 040904E4, and the
// translation US English, Windows-1252.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct VersionFields {
  // Names and texts in the order the block lists them.
  std::vector<std::pair<std::string, std::u16string>> strings;
  uint16_t fileVersion[4] = {0, 0, 0, 0};
  uint16_t productVersion[4] = {0, 0, 0, 0};
};

// The resource, its string table holding fields.strings in their order.
std::string VersionResource(const VersionFields& fields);
// The fixed numbers and the texts of the resource's first string table;
// false when it is not a version resource or a part leaves it.
bool ReadVersionResource(const std::string& resource, VersionFields* fields);
