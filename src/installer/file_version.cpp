// file_version.cpp: reading, parsing and ordering file versions.
#include "installer/file_version.h"

#include "platform/file_version_info.h"

namespace {

// One part of a version text: optional blanks, an optional sign, digits,
// optional blanks; false when the text is not that or leaves the 16-bit range.
bool ParsePart(const std::string& text, int16_t* part) {
  size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  bool negative = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Catches empty text and a sign with no digits after it.
  if (i == end) return false;
  int32_t value = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so a long text cannot overflow value. 32768 itself passes, because
    // "-32768" is valid; the check after the sign is applied refuses it when positive.
    if (value > 32768) return false;
  }
  if (negative) value = -value;
  if (value > 32767) return false;
  *part = static_cast<int16_t>(value);
  return true;
}

// Each part goes through uint16_t first: a negative low part widened directly would fill the upper
// 16 bits and destroy the high word.
uint32_t Words(int16_t high, int16_t low) {
  return (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low);
}

}  // namespace

FixedFileInfo ParseVersionText(const std::string& text, bool* usable) {
  int16_t parts[4] = {0, 0, 0, 0};
  size_t start = 0;
  bool ok = true;
  for (int i = 0; i < 4 && ok; ++i) {
    // The fourth part is all that remains, so "1.2.3.4.5" fails there.
    size_t dot = i < 3 ? text.find('.', start) : std::string::npos;
    // Fewer than four parts, such as "1.2", are refused, not filled up with zeros.
    if (i < 3 && dot == std::string::npos) {
      ok = false;
      break;
    }
    ok = ParsePart(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start),
                   &parts[i]);
    start = dot + 1;
  }
  if (usable) *usable = ok;
  FixedFileInfo info;
  if (!ok) return info;
  info.fileVersionMS = Words(parts[0], parts[1]);
  info.fileVersionLS = Words(parts[2], parts[3]);
  return info;
}

// Expects an index from 0 to 3: 0 and 1 select the first pair, and an even index its high word.
int16_t VersionPart(const FixedFileInfo& info, int index) {
  uint32_t pair = index < 2 ? info.fileVersionMS : info.fileVersionLS;
  uint16_t word = static_cast<uint16_t>(index % 2 == 0 ? pair >> 16 : pair & 0xFFFF);
  return static_cast<int16_t>(word);
}

int16_t CompareVersions(const FixedFileInfo& a, const FixedFileInfo& b) {
  for (int i = 0; i < 4; ++i) {
    int16_t x = VersionPart(a, i), y = VersionPart(b, i);
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

FixedFileInfo FixedFileInfoFromBytes(const std::string& bytes) {
  uint32_t fields[13] = {};
  // The size limit keeps i / 4 at 12 or less, inside the 13 fields; further bytes are ignored.
  for (size_t i = 0; i < bytes.size() && i < kFixedFileInfoSize; ++i)
    fields[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
  FixedFileInfo info;
  info.signature = fields[0];
  info.structVersion = fields[1];
  info.fileVersionMS = fields[2];
  info.fileVersionLS = fields[3];
  info.productVersionMS = fields[4];
  info.productVersionLS = fields[5];
  info.fileFlagsMask = fields[6];
  info.fileFlags = fields[7];
  info.fileOS = fields[8];
  info.fileType = fields[9];
  info.fileSubtype = fields[10];
  info.fileDateMS = fields[11];
  info.fileDateLS = fields[12];
  return info;
}

FixedFileInfo ReadFileVersion(const std::string& path) {
  return FixedFileInfoFromBytes(ReadFixedFileInfoBytes(path));
}
