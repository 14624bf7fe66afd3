// bitmap_file.h: a .bmp file as a bitmap resource: its header and pixels without the file header, and its size.
#pragma once
#include <string>

struct BitmapPicture {
  std::string dib;  // BITMAPINFOHEADER (or a later version), colour table, pixels
  int width = 0, height = 0;
};

// Reads a .bmp file's bytes; false, with why, when it is not an uncompressed
// BMP of 1, 4, 8, 24 or 32 bits per pixel whose parts lie inside the file.
bool ReadBitmapFile(const std::string& bytes, BitmapPicture* picture, std::string* why);
// The size a bitmap resource (a DIB, as ReadBitmapFile makes it) gives; false when its header is no DIB header.
bool DibSize(const std::string& dib, int* width, int* height);
