// bitmap_file.cpp: checks a .bmp file's headers and cuts the bitmap resource out of it.
#include "publish/bitmap_file.h"

#include <cstdint>

#include "publish/little_endian.h"

namespace {

const size_t kFileHeader = 14;

bool IsDibHeaderSize(uint32_t size) { return size == 40 || size == 108 || size == 124; }

}  // namespace

bool DibSize(const std::string& dib, int* width, int* height) {
  if (dib.size() < 40 || !IsDibHeaderSize(GetLe32(dib, 0))) return false;
  int32_t w = static_cast<int32_t>(GetLe32(dib, 4)), h = static_cast<int32_t>(GetLe32(dib, 8));
  if (w <= 0 || h == 0 || h == INT32_MIN) return false;
  *width = w;
  *height = h < 0 ? -h : h;
  return true;
}

bool ReadBitmapFile(const std::string& bytes, BitmapPicture* picture, std::string* why) {
  if (bytes.size() < kFileHeader + 40 || bytes.compare(0, 2, "BM") != 0) {
    *why = "not a BMP picture";
    return false;
  }
  std::string dib = bytes.substr(kFileHeader);
  uint32_t headerSize = GetLe32(dib, 0);
  if (!IsDibHeaderSize(headerSize) || dib.size() < headerSize || !DibSize(dib, &picture->width, &picture->height) ||
      GetLe16(dib, 12) != 1) {
    *why = "not a BMP picture (its header is none Windows reads)";
    return false;
  }
  uint32_t bits = GetLe16(dib, 14), compression = GetLe32(dib, 16), used = GetLe32(dib, 32);
  if ((bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) || compression != 0) {
    *why = std::to_string(bits) + " bits per pixel" + (compression ? ", compressed" : "") +
           ": only uncompressed pictures of 1, 4, 8, 24 or 32 bits are taken";
    return false;
  }
  uint64_t colours = bits <= 8 ? (used ? used : 1u << bits) : used;
  if (bits <= 8 && colours > (1u << bits)) {
    *why = "its colour table is longer than its bit depth allows";
    return false;
  }
  uint64_t stride = (static_cast<uint64_t>(picture->width) * bits + 31) / 32 * 4;
  uint64_t pixelsAt = headerSize + 4 * colours;
  // A resource's pixels follow its colour table at once, so the file's must too.
  if (GetLe32(bytes, 10) != kFileHeader + pixelsAt) {
    *why = "its pixels do not follow its colour table";
    return false;
  }
  // Divided, not multiplied: a header may claim more rows than any number can hold.
  if (pixelsAt > dib.size() || static_cast<uint64_t>(picture->height) > (dib.size() - pixelsAt) / stride) {
    *why = "shorter than its pixels";
    return false;
  }
  picture->dib = dib.substr(0, static_cast<size_t>(pixelsAt + stride * static_cast<uint64_t>(picture->height)));
  return true;
}
