// pe_resource_section.h: the bytes of a resource section laid out from a list of resources.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "publish/pe_resources.h"

// The section's contents for an image that loads it at sectionRva: the
// directory tables (type, name, language; each with its named entries first),
// the name strings, the data entries, then each resource's data on an 8-byte
// boundary. No time stamps: the same list in any order gives the same bytes.
// False, with why, for a name that is no UTF-8 or longer than a name can be,
// two resources of one type, name and language, or a section past 2 GiB.
bool LayOutResourceSection(const std::vector<PeResource>& resources, uint32_t sectionRva, std::string* bytes,
                           std::string* why);

// The key as a message names it: its number, or its name in quotes.
std::string ResourceKeyText(const PeResourceKey& key);
