// branding_file.h: the branding file, an INI text naming the wizard's texts, version fields, pictures and keys, read with every problem on its line.
//
//   [Texts]     ProductFamily WebTitle WebUrl MailTitle MailContact BaseUrl
//               DefaultFolder StartMenuGroup UserRegistryRoot MachineRegistryRoot
//   [Version]   CompanyName ProductName FileDescription FileVersion ProductVersion LegalCopyright
//   [Pictures]  Icon Logo ButtonUp ButtonDown ProgressBack ProgressFill   (each optional)
//   [Keys]      Key1 Key2 ...                                            (optional)
//
// Sections and keys compare without regard to case; a line starting with ";"
// is a comment; lines end with LF or CR LF; a UTF-8 byte order mark is
// skipped. Every text and version field is required and not empty. Texts
// are UTF-8 of characters Windows-1252 holds (utf16_text.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "publish/branding_ids.h"
#include "publish/named_files.h"

// The keys of [Texts] in the order of their string ids 1 to 10.
extern const char* const kBrandingTextKeys[kBrandingTextCount];
// The keys of [Version], in the order Branding keeps them.
const int kVersionFieldCount = 6;
extern const char* const kVersionFieldKeys[kVersionFieldCount];
const int kFileVersionField = 3, kProductVersionField = 4;
// The keys of [Pictures]: the icon, then the bitmaps 101 to 105.
const int kBrandingPictureCount = 6;
extern const char* const kBrandingPictureKeys[kBrandingPictureCount];

// A path the file names, as written, and the line it stands on.
struct BrandingPath {
  std::string path;  // "" when not given
  int line = 0;
};

struct Branding {
  std::u16string texts[kBrandingTextCount];
  std::u16string versionFields[kVersionFieldCount];
  uint16_t fileVersion[4] = {0, 0, 0, 0};     // FileVersion's numbers
  uint16_t productVersion[4] = {0, 0, 0, 0};  // ProductVersion's numbers
  BrandingPath pictures[kBrandingPictureCount];
  std::vector<BrandingPath> keys;  // Key1, Key2, ... in number order
};

// Reads the file's text into *branding; every problem found, in line order
// (a missing key on its section's line, a missing section on line 0). The
// paths are only read as text here: their files are the resources' part.
std::vector<CatalogueProblem> ReadBranding(const std::string& text, Branding* branding);

// Reads "a.b.c.d" of four numbers 0 to 65535; false for anything else.
bool ReadFourPartVersion(const std::string& text, uint16_t parts[4]);
