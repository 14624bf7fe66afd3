// screen_win32.cpp: the screen's size and density in twips, and the bitmaps of the program's resources.
#include <cmath>
#include <cstdlib>
#include <map>

#include "host/win32/form_host_win32.h"
#include "host/win32/host_windows_win32.h"
#include "ui/form_host.h"

namespace {

// 1440 twips an inch; 15 twips a pixel at 96 dots per inch.
double TwipsPerPixel(int axis) {
  HDC screen = GetDC(0);
  int dots = screen != 0 ? GetDeviceCaps(screen, axis) : 96;
  if (screen != 0) ReleaseDC(0, screen);
  return 1440.0 / (dots > 0 ? dots : 96);
}

int Round(double value) {
  // Far outside any screen; keeps the conversion defined for any int.
  if (!(value > -1e9)) return -1000000000;
  if (!(value < 1e9)) return 1000000000;
  return static_cast<int>(std::lround(value));
}

std::map<int, HBITMAP>& Pictures() {
  static std::map<int, HBITMAP> pictures;
  return pictures;
}

}  // namespace

HINSTANCE HostInstance() { return GetModuleHandleA(0); }

double HostTwipsPerPixelX() {
  static const double twips = TwipsPerPixel(LOGPIXELSX);
  return twips;
}

double HostTwipsPerPixelY() {
  static const double twips = TwipsPerPixel(LOGPIXELSY);
  return twips;
}

int HostScreenWidthTwips() { return TwipsX(GetSystemMetrics(SM_CXSCREEN)); }
int HostScreenHeightTwips() { return TwipsY(GetSystemMetrics(SM_CYSCREEN)); }

int PixelsX(int twips) { return Round(twips / HostTwipsPerPixelX()); }
int PixelsY(int twips) { return Round(twips / HostTwipsPerPixelY()); }
int TwipsX(int pixels) { return Round(pixels * HostTwipsPerPixelX()); }
int TwipsY(int pixels) { return Round(pixels * HostTwipsPerPixelY()); }

HBITMAP PictureBitmap(int pictureId) {
  std::map<int, HBITMAP>::iterator found = Pictures().find(pictureId);
  if (found != Pictures().end()) return found->second;
  // Only numbers a resource can have; others are no picture.
  if (pictureId <= 0 || pictureId > 0xFFFF) return 0;
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(HostInstance(), MAKEINTRESOURCEA(pictureId),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  // A missing picture is remembered too, so it is not looked for on every paint.
  Pictures()[pictureId] = bitmap;
  return bitmap;
}

void UseHostPicture(int pictureId, HBITMAP bitmap) {
  std::map<int, HBITMAP>::iterator found = Pictures().find(pictureId);
  if (found != Pictures().end() && found->second != 0 && found->second != bitmap) {
    DeleteObject(found->second);
  }
  Pictures()[pictureId] = bitmap;
}

bool HostPictureSize(int pictureId, int* width, int* height) {
  HBITMAP bitmap = PictureBitmap(pictureId);
  BITMAP info;
  if (bitmap == 0 || GetObjectA(bitmap, sizeof info, &info) == 0) return false;
  if (width != nullptr) *width = info.bmWidth;
  if (height != nullptr) *height = std::abs(info.bmHeight);
  return true;
}
