// file_version.h: file versions: the fixed file-information record, version texts and their order.
#pragma once
#include <cstdint>
#include <string>

// The Windows fixed file-information layout (13 little-endian 32-bit fields,
// 52 bytes). The file version's major part is the high word of fileVersionMS,
// minor its low word; the third and fourth parts are fileVersionLS's words.
struct FixedFileInfo {
  uint32_t signature = 0;
  uint32_t structVersion = 0;
  uint32_t fileVersionMS = 0;
  uint32_t fileVersionLS = 0;
  uint32_t productVersionMS = 0;
  uint32_t productVersionLS = 0;
  uint32_t fileFlagsMask = 0;
  uint32_t fileFlags = 0;
  uint32_t fileOS = 0;
  uint32_t fileType = 0;
  uint32_t fileSubtype = 0;
  uint32_t fileDateMS = 0;
  uint32_t fileDateLS = 0;
};
const size_t kFixedFileInfoSize = 52;

// A record holding only the file version of four dot-separated integers
// ("6.0.81.69"); all other fields 0. A text that is not four integers in the
// signed 16-bit range gives the all-zero record and sets *usable (when given)
// to false.
FixedFileInfo ParseVersionText(const std::string& text, bool* usable = nullptr);
// Part 0 (major) to 3 (fourth) of the file version, as a signed 16-bit number.
int16_t VersionPart(const FixedFileInfo& info, int index);
// 1 when a's file version is greater, -1 when smaller, 0 when equal; parts
// compare as signed 16-bit numbers, so a part of 40000 counts as negative.
int16_t CompareVersions(const FixedFileInfo& a, const FixedFileInfo& b);
// The record from its byte form; bytes missing at the end read as 0.
FixedFileInfo FixedFileInfoFromBytes(const std::string& bytes);
// The file's version record; all zero when it has no version information or
// cannot be read.
FixedFileInfo ReadFileVersion(const std::string& path);
