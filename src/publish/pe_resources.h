// pe_resources.h: the resources of a 32-bit Windows image (PE32), read, and written back as a new resource section.
//
// Both builds of darovad-publish write the same bytes from the same inputs:
// the section is laid out by this code alone, in the order the format sorts
// its entries, with no time stamps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Resource types the wizard carries.
constexpr uint16_t kResourceBitmap = 2;
constexpr uint16_t kResourceIcon = 3;
constexpr uint16_t kResourceString = 6;
constexpr uint16_t kResourceIconGroup = 14;
constexpr uint16_t kResourceVersion = 16;
constexpr uint16_t kResourceManifest = 24;

// A resource's type or name: a number, or a text (as resource compilers
// write names: upper-case ASCII) when `text` is not empty.
struct PeResourceKey {
  uint16_t id = 0;
  std::string text;
};

struct PeResource {
  PeResourceKey type;
  PeResourceKey name;
  uint16_t language = 0;
  uint32_t codePage = 0;  // of the data entry; resource compilers write 0
  std::string data;
};

// Every resource of the image, in the order the section lists them. False,
// with why, when the image is not a PE32 image or its resource section
// leaves the section or loops; an image without resources gives none.
bool ReadPeResources(const std::string& image, std::vector<PeResource>* resources, std::string* why);

// The image with its resource section replaced by one holding `resources`
// (any order), into *out. Sections after the resource section (the base
// relocations) move along; the header's sizes, the data directories and the
// checksum follow. False, with why, when the image cannot take a new section
// (not PE32, signed, or a section after the resources that cannot move).
bool WritePeResources(const std::string& image, const std::vector<PeResource>& resources, std::string* out,
                      std::string* why);

// Whether the image carries an Authenticode signature (a certificate table).
bool PeIsSigned(const std::string& image);
