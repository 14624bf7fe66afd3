// pe_version_posix.h: finding the fixed file information in the version resource of a PE image.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Reads exactly count bytes at offset into *bytes; false when they are not all there.
typedef std::function<bool(uint64_t offset, uint32_t count, std::string* bytes)> ImageReader;

// The fixed file-information bytes (at most 52) of the image's version
// resource (type 16, id 1, its first language), as Windows' version calls
// give them; "" when the image is no PE32 or PE32+ image or has no such
// resource. Total on any bytes: every offset and count is checked before use.
std::string PeFixedFileInfo(const ImageReader& read);
// The same over an image held in memory.
std::string PeFixedFileInfoOfBytes(const std::string& image);
