// robot_screenshot.cpp: pictures of what the screen shows of a window, as 24-bit BMP files.
#include "e2e/robot.h"

#include <cstdio>

bool SaveScreenshot(HWND window, const std::string& bmpPath) {
  RECT rect;
  if (!GetWindowRect(window, &rect)) return false;
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as BMP files store rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = 0;
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, 0, 0);
  bool copied = false;
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The screen, not the window's own DC: what the user sees, frame and overlaps included.
    copied = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != 0;
    GdiFlush();
    SelectObject(memory, old);
  }
  bool saved = false;
  if (copied) {
    DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    DWORD imageBytes = rowBytes * height;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageBytes;
    info.bmiHeader.biSizeImage = imageBytes;
    // Written aside and renamed: the harness converts every BMP it finds, and one
    // of another test run beside this one must never be half written.
    std::string partial = bmpPath + ".part";
    if (FILE* out = fopen(partial.c_str(), "wb")) {
      saved = fwrite(&file, sizeof file, 1, out) == 1 &&
              fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
              fwrite(bits, 1, imageBytes, out) == imageBytes;
      saved = fclose(out) == 0 && saved;
      saved = saved && MoveFileExA(partial.c_str(), bmpPath.c_str(), MOVEFILE_REPLACE_EXISTING);
      if (!saved) DeleteFileA(partial.c_str());
    }
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  ReleaseDC(0, screen);
  return saved;
}

std::string ScreenshotPath(const std::string& name) {
  std::string folder = OwnFolder() + "screenshots\\";
  CreateDirectoryA(folder.c_str(), 0);
  return folder + name + ".bmp";
}
