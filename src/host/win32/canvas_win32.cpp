// canvas_win32.cpp: the canvas drawn with GDI into a persistent bitmap per picture box.
#include "host/win32/canvas_win32.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "host/win32/form_host_win32.h"
#include "ui/canvas.h"
#include "ui/form_host.h"

namespace {

// GDI coordinates beyond this misbehave on some systems; nothing we draw is
// anywhere near it, so larger values are cut to it.
const int kCoordinateLimit = 1 << 20;

struct CanvasImage {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previousBitmap = 0;
  int width = 0, height = 0;
};

std::map<const Control*, CanvasImage>& Images() {
  static std::map<const Control*, CanvasImage> images;
  return images;
}

int Limit(long long value) {
  return static_cast<int>(std::max<long long>(-kCoordinateLimit,
                                              std::min<long long>(kCoordinateLimit, value)));
}

int TwipsToPixels(int twips, double twipsPerPixel) {
  if (!(twipsPerPixel > 0) || !std::isfinite(twipsPerPixel) || twips <= 0) return 0;
  return Limit(std::llround(static_cast<double>(twips) / twipsPerPixel));
}

void FreeImage(CanvasImage& image) {
  if (image.dc != 0) {
    SelectObject(image.dc, image.previousBitmap);
    DeleteDC(image.dc);
  }
  if (image.bitmap != 0) DeleteObject(image.bitmap);
  image = CanvasImage();
}

COLORREF BackgroundOf(const Control& box) {
  // A picture box's default background is the button face, as in dialogs.
  return box.backColor == kColorDefault ? GetSysColor(COLOR_BTNFACE) : box.backColor;
}

void FillImage(CanvasImage& image, COLORREF color) {
  RECT whole = {0, 0, image.width, image.height};
  HBRUSH brush = CreateSolidBrush(color);
  if (brush == 0) return;
  FillRect(image.dc, &whole, brush);
  DeleteObject(brush);
}

// The box's image at its current size, made (or remade after a resize) on
// demand; null when GDI cannot give one.
CanvasImage* ImageFor(Control& box) {
  int width = 0, height = 0;
  CanvasSize(box, &width, &height);
  CanvasImage& image = Images()[&box];
  if (image.dc != 0 && image.width == width && image.height == height) return &image;
  FreeImage(image);
  HDC screen = GetDC(0);
  if (screen == 0) return nullptr;
  image.dc = CreateCompatibleDC(screen);
  // A bitmap needs at least a pixel; an empty box keeps a 1 x 1 one.
  image.bitmap = CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1));
  ReleaseDC(0, screen);
  if (image.dc == 0 || image.bitmap == 0) {
    FreeImage(image);
    return nullptr;
  }
  image.previousBitmap = SelectObject(image.dc, image.bitmap);
  image.width = width;
  image.height = height;
  FillImage(image, BackgroundOf(box));
  return &image;
}

int TextLength(const std::string& text) {
  return static_cast<int>(std::min<size_t>(text.size(), 0x7FFFFFFF));
}

}  // namespace

void CanvasSize(Control& box, int* width, int* height) {
  HWND window = HostWindowOf(box);
  RECT client;
  if (window != 0 && GetClientRect(window, &client)) {
    *width = std::max(0, Limit(client.right - client.left));
    *height = std::max(0, Limit(client.bottom - client.top));
    return;
  }
  *width = TwipsToPixels(box.width, HostTwipsPerPixelX());
  *height = TwipsToPixels(box.height, HostTwipsPerPixelY());
}

void CanvasClear(Control& box) {
  CanvasImage* image = ImageFor(box);
  if (image == nullptr) return;
  FillImage(*image, BackgroundOf(box));
}

void CanvasDrawPicture(Control& box, int pictureId, PixelRect source, PixelRect target) {
  HBITMAP bitmap = PictureBitmap(pictureId);
  BITMAP info;
  if (bitmap == 0 || GetObjectA(bitmap, sizeof info, &info) == 0) return;
  if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;

  // Keep only the part of source inside the picture, and the share of target it covers.
  const double scaleX = static_cast<double>(target.width) / source.width;
  const double scaleY = static_cast<double>(target.height) / source.height;
  const long long left = std::max(0, source.left);
  const long long top = std::max(0, source.top);
  const long long right = std::min<long long>(info.bmWidth, 0LL + source.left + source.width);
  const long long bottom = std::min<long long>(info.bmHeight, 0LL + source.top + source.height);
  if (right <= left || bottom <= top) return;
  const int toLeft = Limit(target.left + std::llround((left - source.left) * scaleX));
  const int toTop = Limit(target.top + std::llround((top - source.top) * scaleY));
  const int toRight = Limit(target.left + std::llround((right - source.left) * scaleX));
  const int toBottom = Limit(target.top + std::llround((bottom - source.top) * scaleY));
  if (toRight <= toLeft || toBottom <= toTop) return;

  CanvasImage* image = ImageFor(box);
  if (image == nullptr) return;
  HDC pictureDc = CreateCompatibleDC(image->dc);
  if (pictureDc == 0) return;
  HGDIOBJ previous = SelectObject(pictureDc, bitmap);
  const int fromWidth = static_cast<int>(right - left), fromHeight = static_cast<int>(bottom - top);
  const int toWidth = toRight - toLeft, toHeight = toBottom - toTop;
  if (fromWidth == toWidth && fromHeight == toHeight) {
    BitBlt(image->dc, toLeft, toTop, toWidth, toHeight, pictureDc, static_cast<int>(left),
           static_cast<int>(top), SRCCOPY);
  } else {
    // HALFTONE averages the pixels it drops; it needs the brush origin set after it.
    SetStretchBltMode(image->dc, HALFTONE);
    SetBrushOrgEx(image->dc, 0, 0, 0);
    StretchBlt(image->dc, toLeft, toTop, toWidth, toHeight, pictureDc, static_cast<int>(left),
               static_cast<int>(top), fromWidth, fromHeight, SRCCOPY);
  }
  SelectObject(pictureDc, previous);
  DeleteDC(pictureDc);
}

void CanvasFillRect(Control& box, PixelRect rect, uint32_t color) {
  if (rect.width <= 0 || rect.height <= 0) return;
  CanvasImage* image = ImageFor(box);
  if (image == nullptr) return;
  RECT area = {Limit(rect.left), Limit(rect.top), Limit(0LL + rect.left + rect.width),
               Limit(0LL + rect.top + rect.height)};
  HBRUSH brush = CreateSolidBrush(color);
  if (brush == 0) return;
  FillRect(image->dc, &area, brush);
  DeleteObject(brush);
}

void CanvasLine(Control& box, int x1, int y1, int x2, int y2, uint32_t color) {
  CanvasImage* image = ImageFor(box);
  if (image == nullptr) return;
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  if (pen == 0) return;
  HGDIOBJ previous = SelectObject(image->dc, pen);
  MoveToEx(image->dc, Limit(x1), Limit(y1), 0);
  LineTo(image->dc, Limit(x2), Limit(y2));
  SelectObject(image->dc, previous);
  DeleteObject(pen);
}

void CanvasTextSize(Control& box, const std::string& text, int* width, int* height) {
  *width = 0;
  *height = 0;
  CanvasImage* image = ImageFor(box);
  if (image == nullptr) return;
  HGDIOBJ previous = SelectObject(image->dc, FontFor(box.font));
  SIZE size;
  // An empty text still has the font's height.
  const char* measured = text.empty() ? " " : text.data();
  if (GetTextExtentPoint32A(image->dc, measured, text.empty() ? 1 : TextLength(text), &size)) {
    *width = text.empty() ? 0 : size.cx;
    *height = size.cy;
  }
  SelectObject(image->dc, previous);
}

void CanvasDrawText(Control& box, int x, int y, const std::string& text, uint32_t color) {
  if (text.empty()) return;
  CanvasImage* image = ImageFor(box);
  if (image == nullptr) return;
  HGDIOBJ previous = SelectObject(image->dc, FontFor(box.font));
  SetBkMode(image->dc, TRANSPARENT);
  SetTextColor(image->dc, color);
  SetTextAlign(image->dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  TextOutA(image->dc, Limit(x), Limit(y), text.data(), TextLength(text));
  SelectObject(image->dc, previous);
}

uint32_t CanvasTextColor(Control& box) {
  return box.foreColor == kColorDefault ? GetSysColor(COLOR_BTNTEXT) : box.foreColor;
}

void CanvasShow(Control& box) {
  // A hidden box paints from the image when it is shown. A shown one is
  // drawn now: under Wine an invalidation and its WM_PAINT cost several
  // round trips to the server for each of a bar's four repaints a second.
  HWND window = HostWindowOf(box);
  std::map<const Control*, CanvasImage>::iterator found = Images().find(&box);
  if (window == 0 || found == Images().end() || found->second.dc == 0 || !IsWindowVisible(window)) return;
  HDC dc = GetDC(window);
  if (dc == 0) {
    InvalidateRect(window, 0, FALSE);
    return;
  }
  const CanvasImage& image = found->second;
  BitBlt(dc, 0, 0, image.width, image.height, image.dc, 0, 0, SRCCOPY);
  ReleaseDC(window, dc);
}

uint32_t SystemColor(int index) {
  // GetSysColor knows 0..30; anything else is no colour.
  return (index >= 0 && index <= 30) ? GetSysColor(index) : 0;
}

bool PaintCanvasInto(Control& box, HDC dc) {
  std::map<const Control*, CanvasImage>::iterator found = Images().find(&box);
  if (found == Images().end() || found->second.dc == 0) return false;
  const CanvasImage& image = found->second;
  BitBlt(dc, 0, 0, image.width, image.height, image.dc, 0, 0, SRCCOPY);
  return true;
}

void ForgetCanvas(Control& box) {
  std::map<const Control*, CanvasImage>::iterator found = Images().find(&box);
  if (found == Images().end()) return;
  FreeImage(found->second);
  Images().erase(found);
}

HDC CanvasImageDC(const Control& box) {
  std::map<const Control*, CanvasImage>::const_iterator found = Images().find(&box);
  return found == Images().end() ? 0 : found->second.dc;
}

