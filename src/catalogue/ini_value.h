// ini_value.h: reading one catalogue value, GetIniValue.
#pragma once
#include <string>

// The value of key in section of the profile file, trimmed of blanks, at most
// 1023 characters. A missing file, section or key gives the default ("" when
// absent); a present empty entry gives "". A file larger than
// kMostCatalogueBytes (files/read_bounds.h) reads as a missing one.
std::string GetIniValue(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& defaultValue = std::string());
// A number as default is used as its decimal text.
std::string GetIniValue(const std::string& filePath, const std::string& section,
                        const std::string& key, long defaultValue);

// The same rules applied to an already parsed profile; nullptr stands for a
// file that cannot be read.
struct ProfileText;
std::string IniValueIn(const ProfileText* profile, const std::string& section,
                       const std::string& key, const std::string& defaultValue);
