// canvas_test.cpp: the GDI canvas under Wine: a bar drawn into a picture box, read back pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/win32/canvas_win32.h"
#include "host/win32/form_host_win32.h"
#include "ui/canvas.h"
#include "ui/form.h"
#include "ui/form_host.h"
#include "ui/progress_bar.h"

namespace {

const COLORREF kBack = RGB(0xDD, 0xEE, 0xFF);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

// Picture numbers no resource of the test program has.
const int kTestPicture = 4001;
const int kTestFill = 4002;
const int kTestBack = 4003;

int ToTwipsX(int pixels) { return static_cast<int>(pixels * HostTwipsPerPixelX() + 0.5); }
int ToTwipsY(int pixels) { return static_cast<int>(pixels * HostTwipsPerPixelY() + 0.5); }

bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A top-down 32-bit bitmap of width x height whose columns take colors in
// turn, each colour for band columns.
HBITMAP ColumnBitmap(int width, int height, const COLORREF* colors, int count, int band = 1) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
  if (bitmap == 0) return 0;
  DWORD* pixels = static_cast<DWORD*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF c = colors[(x / band) % count];
      pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  GdiFlush();
  return bitmap;
}

class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : form("CanvasTest") {
    form.width = ToTwipsX(400);
    form.height = ToTwipsY(120);
    box = &form.Add(kPictureBox, "ProgressFile", nullptr, ToTwipsX(8), ToTwipsY(8),
                    ToTwipsX(321), ToTwipsY(17));
    box->backColor = kBack;
  }
  ~CanvasTest() override {
    ForgetCanvas(*box);
    if (form.IsLoaded()) form.Close();
  }

  COLORREF Pixel(int x, int y) const { return GetPixel(CanvasImageDC(*box), x, y); }
  // Where the box's pixel size comes from the window, the test follows it.
  void Size(int* width, int* height) { CanvasSize(*box, width, height); }

  Form form;
  Control* box = nullptr;
  ProgressBar bar;
};

TEST_F(CanvasTest, BarIsFilledToItsShareAndTheRestShowsTheBackground) {
  int width = 0, height = 0;
  Size(&width, &height);
  ASSERT_EQ(width, 321);
  ASSERT_EQ(height, 17);
  bar.SetDisplay(box);
  bar.SetBarColor(kRed);
  bar.SetValue(50);
  ASSERT_NE(CanvasImageDC(*box), nullptr);
  struct Case {
    int x, y;
    COLORREF color;
  } cases[] = {
      {0, 0, kRed}, {159, 8, kRed}, {159, 16, kRed}, {160, 8, kBack}, {320, 16, kBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(Pixel(c.x, c.y), c.color);
  }
  EXPECT_EQ(Pixel(321, 8), CLR_INVALID);  // the image is exactly the box's size
  EXPECT_EQ(Pixel(8, 17), CLR_INVALID);

  // What the host copies into the window on WM_PAINT is the same image.
  HDC screen = GetDC(0);
  HDC copy = CreateCompatibleDC(screen);
  HBITMAP copyBitmap = CreateCompatibleBitmap(screen, 321, 17);
  ReleaseDC(0, screen);
  HGDIOBJ previous = SelectObject(copy, copyBitmap);
  EXPECT_TRUE(PaintCanvasInto(*box, copy));
  EXPECT_EQ(GetPixel(copy, 159, 8), kRed);
  EXPECT_EQ(GetPixel(copy, 160, 8), kBack);
  SelectObject(copy, previous);
  DeleteObject(copyBitmap);
  DeleteDC(copy);

  bar.SetValue(0);  // a new value clears what the old one drew
  EXPECT_EQ(Pixel(0, 0), kBack);
  EXPECT_EQ(Pixel(159, 8), kBack);
}

TEST_F(CanvasTest, BorderDrawsASunkenFrameAndInsetsTheBar) {
  bar.SetDisplay(box);
  bar.SetBarColor(kBlue);
  bar.SetBorder(3);
  bar.SetValue(100);
  const COLORREF dark = SystemColor(21), light = SystemColor(20);
  ASSERT_NE(dark, light);
  struct Case {
    int x, y;
    COLORREF color;
  } cases[] = {
      {0, 0, dark},      {100, 0, dark},    {0, 8, dark},       // top, left
      {100, 16, light},  {320, 8, light},   {0, 16, light},     // bottom over left
      {320, 0, light},   {320, 16, light},                      // right over top
      {1, 1, kBack},     {2, 8, kBack},     {318, 14, kBack},   // between frame and bar
      {3, 3, kBlue},     {317, 13, kBlue},  {160, 8, kBlue},
      {318, 8, kBack},   {160, 14, kBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(Pixel(c.x, c.y), c.color);
  }
}

TEST_F(CanvasTest, PercentageIsDrawnBeforeTheBarsEnd) {
  bar.SetDisplay(box);
  bar.SetBarColor(kBlue);
  bar.SetShowValue(true);
  box->foreColor = kWhite;
  bar.SetValue(60);
  int textWidth = 0, textHeight = 0;
  CanvasTextSize(*box, "60%", &textWidth, &textHeight);
  ASSERT_GT(textWidth, 0);
  ASSERT_GT(textHeight, 0);
  const int right = 192 - 2;  // floor(321 * 0.6) - 2
  int inside = 0, outside = 0;
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 321; ++x) {
      if (Pixel(x, y) != kWhite) continue;
      if (x >= right - textWidth && x < right) ++inside; else ++outside;
    }
  }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(CanvasTest, PicturesAreCopiedOrScaledAndCutAtTheirEdge) {
  const COLORREF columns[] = {kRed, kGreen, kBlue, kWhite};
  HBITMAP picture = ColumnBitmap(4, 2, columns, 4);
  ASSERT_NE(picture, nullptr);
  UseHostPicture(kTestPicture, picture);
  CanvasClear(*box);

  // At its own size: a plain copy.
  CanvasDrawPicture(*box, kTestPicture, PixelRect{0, 0, 4, 2}, PixelRect{10, 2, 4, 2});
  EXPECT_EQ(Pixel(10, 2), kRed);
  EXPECT_EQ(Pixel(11, 3), kGreen);
  EXPECT_EQ(Pixel(13, 2), kWhite);
  EXPECT_EQ(Pixel(14, 2), kBack);

  // Four times larger, the source reaching past the picture: only the picture's
  // own 4 columns are drawn, onto the first half of the target. Halftone
  // scaling may blend inside a column's block, but each block starts in its colour.
  CanvasDrawPicture(*box, kTestPicture, PixelRect{0, 0, 8, 2}, PixelRect{100, 0, 32, 8});
  struct Sample {
    int x;
    COLORREF color;
  } samples[] = {{100, kRed}, {104, kGreen}, {108, kBlue}, {112, kWhite}, {115, kWhite}};
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.x);
    EXPECT_TRUE(Near(Pixel(sample.x, 3), sample.color, 48)) << std::hex << Pixel(sample.x, 3);
  }
  EXPECT_EQ(Pixel(116, 3), kBack);
  EXPECT_EQ(Pixel(131, 7), kBack);

  // An unknown picture or an empty region draws nothing.
  CanvasDrawPicture(*box, kTestPicture + 1, PixelRect{0, 0, 4, 2}, PixelRect{200, 0, 4, 2});
  CanvasDrawPicture(*box, kTestPicture, PixelRect{0, 0, 0, 2}, PixelRect{200, 0, 4, 2});
  CanvasDrawPicture(*box, kTestPicture, PixelRect{9, 0, 4, 2}, PixelRect{200, 0, 4, 2});
  EXPECT_EQ(Pixel(200, 0), kBack);
}

TEST_F(CanvasTest, BarUncoversOrSqueezesItsPicturesOverTheBackgroundPicture) {
  const COLORREF bands[] = {kRed, kGreen, kBlue, kWhite};
  const COLORREF grey = RGB(0x80, 0x80, 0x80);
  UseHostPicture(kTestFill, ColumnBitmap(200, 17, bands, 4, 50));
  UseHostPicture(kTestBack, ColumnBitmap(250, 10, &grey, 1));
  Control& fill = form.Add(kImage, "ProgressFill", nullptr, 0, 0, 0, 0);
  Control& back = form.Add(kImage, "ProgressBack", nullptr, 0, 0, 0, 0);
  fill.pictureId = kTestFill;
  back.pictureId = kTestBack;
  bar.SetDisplay(box);
  bar.SetPicture(&fill);
  bar.SetBackPicture(&back);

  struct Case {
    bool stretchWidth;
    int x, y;
    COLORREF color;
  } cases[] = {
      // At its own size the picture is uncovered from the left as the bar grows.
      {false, 10, 8, kRed},    {false, 60, 8, kGreen},  {false, 110, 16, kBlue},
      {false, 159, 8, kWhite}, {false, 160, 8, grey},   {false, 249, 9, grey},
      // The background picture is cut where it ends; the box shows beyond it.
      {false, 250, 8, kBack},  {false, 200, 10, kBack},
      // Squeezed: the whole picture within the filled 160 pixels.
      {true, 0, 8, kRed},      {true, 45, 8, kGreen},   {true, 130, 8, kWhite},
      {true, 159, 8, kWhite},  {true, 160, 8, grey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stretchWidth << " " << c.x << "," << c.y);
    bar.SetStretchWidth(c.stretchWidth);
    bar.SetValue(50);
    EXPECT_TRUE(Near(Pixel(c.x, c.y), c.color, 48)) << std::hex << Pixel(c.x, c.y);
  }
}

TEST_F(CanvasTest, ImageFollowsTheBoxsSizeAndIsFreedWhenForgotten) {
  bar.SetDisplay(box);
  bar.SetBarColor(kRed);
  bar.SetValue(100);
  box->Move(box->left, box->top, ToTwipsX(50), ToTwipsY(10));
  int width = 0, height = 0;
  Size(&width, &height);
  bar.SetValue(100);
  EXPECT_EQ(Pixel(width - 1, height - 1), kRed);
  EXPECT_EQ(Pixel(width, 0), CLR_INVALID);

  ForgetCanvas(*box);
  EXPECT_EQ(CanvasImageDC(*box), nullptr);
  HDC screen = GetDC(0);
  EXPECT_FALSE(PaintCanvasInto(*box, screen));
  ReleaseDC(0, screen);
}

// With windows (a display), the box's window shows the persistent image.
TEST_F(CanvasTest, PictureBoxWindowShowsTheImage) {
  form.Show();
  HWND window = HostWindowOf(*box);
  if (window == 0) GTEST_SKIP() << "no display: Wine cannot create windows here";
  RECT client;
  ASSERT_TRUE(GetClientRect(window, &client));
  int width = 0, height = 0;
  Size(&width, &height);
  EXPECT_EQ(width, client.right);
  EXPECT_EQ(height, client.bottom);

  bar.SetDisplay(box);
  bar.SetBarColor(kRed);
  bar.SetValue(50);
  EXPECT_EQ(Pixel(0, 0), kRed);
  // Covered and uncovered: the window repaints from the image by itself.
  InvalidateRect(window, 0, TRUE);
  UpdateWindow(window);
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 1, 1), kRed);
  EXPECT_EQ(GetPixel(dc, width - 1, 1), kBack);
  ReleaseDC(window, dc);
}

}  // namespace
