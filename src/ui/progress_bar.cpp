// progress_bar.cpp: how ProgressBar draws itself through the canvas.
#include "ui/progress_bar.h"

#include <cmath>
#include <string>

#include "ui/canvas.h"
#include "ui/form_host.h"

namespace {

const int64_t kUnitsPerPercent = 10000;
const int64_t kFullUnits = 100 * kUnitsPerPercent;

// Pictures are drawn for 96 dots per inch, where a pixel is 15 twips.
const double kDesignTwipsPerPixel = 15.0;

const int kColor3dDarkShadow = 21;
const int kColor3dHighlight = 20;
const int kColorButtonFace = 15;

// numerator / denominator (denominator > 0), to the nearest whole number, halves to the even one.
int64_t DivideRoundHalfEven(int64_t numerator, int64_t denominator) {
  int64_t quotient = numerator / denominator;
  int64_t remainder = numerator % denominator;
  if (remainder < 0) {
    quotient -= 1;
    remainder += denominator;
  }
  int64_t twice = remainder * 2;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += 1;
  return quotient;
}

// A twips-per-pixel value the host gave, or the design value when it is unusable.
double TwipsPerPixel(double given) {
  return (std::isfinite(given) && given > 0 && given < 1e6) ? given : kDesignTwipsPerPixel;
}

// A picture length computed in doubles, as a whole pixel count that stays in int range.
int ToPixels(double length) {
  if (!(length > -1e9)) return -1000000000;
  if (length > 1e9) return 1000000000;
  return static_cast<int>(std::nearbyint(length));
}

// The holder's picture and its size; false when it has none that can be drawn.
bool UsablePicture(const Control* holder, int* id, int* width, int* height) {
  if (holder == nullptr || holder->pictureId == 0) return false;
  *id = holder->pictureId;
  return HostPictureSize(*id, width, height);
}

}  // namespace

void ProgressBar::SetDisplay(Control* box) {
  // The canvas always works in pixels, so there is no unit to switch here.
  display_ = box;
}

double ProgressBar::Value() const {
  return static_cast<double>(value_) / static_cast<double>(kUnitsPerPercent);
}

void ProgressBar::SetValue(double percent) {
  // Clamping first keeps huge inputs from overflowing the fixed-point form;
  // the result is the same as rounding first and clamping after.
  if (!(percent > 0)) {
    value_ = 0;
  } else if (percent >= 100) {
    value_ = kFullUnits;
  } else {
    value_ = static_cast<int64_t>(std::nearbyint(percent * kUnitsPerPercent));
    if (value_ > kFullUnits) value_ = kFullUnits;
  }
  Paint();
}

void ProgressBar::Paint() {
  if (display_ == nullptr) return;
  Control& box = *display_;

  int width = 0, height = 0;
  CanvasSize(box, &width, &height);
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  const int64_t W = width, H = height, b = border_;
  const double twipsX = TwipsPerPixel(HostTwipsPerPixelX());
  const double twipsY = TwipsPerPixel(HostTwipsPerPixelY());
  const double fx = twipsX / kDesignTwipsPerPixel;
  const double fy = twipsY / kDesignTwipsPerPixel;

  // Exact in integers: value_ is in ten-thousandths of a percent.
  const int64_t room = W - 2 * b;
  const int64_t m = room > 0 ? room * value_ / kFullUnits : 0;
  const int64_t h = H - 2 * b;

  CanvasClear(box);

  int pictureId = 0, pictureWidth = 0, pictureHeight = 0;
  if (UsablePicture(backPicture_, &pictureId, &pictureWidth, &pictureHeight)) {
    PixelRect source = {0, 0, ToPixels(static_cast<double>(W) * fx),
                        ToPixels(static_cast<double>(H) * fy)};
    CanvasDrawPicture(box, pictureId, source,
                      PixelRect{0, 0, static_cast<int>(W), static_cast<int>(H)});
  }

  if (m > 0) {
    PixelRect bar = {static_cast<int>(b), static_cast<int>(b), static_cast<int>(m),
                     static_cast<int>(h)};
    if (UsablePicture(picture_, &pictureId, &pictureWidth, &pictureHeight)) {
      int sourceWidth = pictureWidth;
      if (!stretchWidth_) {
        // floor((W*fx - 2b) * v / 100) with fx = twipsX / 15, kept exact
        // for whole twips-per-pixel values by dividing only once.
        double scaledRoom = static_cast<double>(W) * twipsX - 2.0 * kDesignTwipsPerPixel * b;
        double units = std::floor(scaledRoom * static_cast<double>(value_) /
                                  (kDesignTwipsPerPixel * static_cast<double>(kFullUnits)));
        sourceWidth = ToPixels(units);
      }
      int sourceHeight = pictureHeight;
      if (!stretchHeight_) {
        sourceHeight = ToPixels(static_cast<double>(H) * fy - 2.0 * static_cast<double>(b));
      }
      CanvasDrawPicture(box, pictureId, PixelRect{0, 0, sourceWidth, sourceHeight}, bar);
    } else {
      CanvasFillRect(box, bar, barColor_);
    }

    if (showValue_) {
      const std::string text = std::to_string(value_ / kUnitsPerPercent) + "%";
      int textWidth = 0, textHeight = 0;
      CanvasTextSize(box, text, &textWidth, &textHeight);
      // Whole pixels already; the centring is the only place a half can arise.
      const int x = static_cast<int>(b + m - 2 - textWidth);
      const int y = static_cast<int>(DivideRoundHalfEven(H - textHeight, 2));
      uint32_t color = CanvasTextColor(box);
      if (text3d_) {
        const uint32_t dark = SystemColor(kColor3dDarkShadow);
        CanvasDrawText(box, x + 1, y + 1, text, dark);
        CanvasDrawText(box, x, y + 1, text, dark);
        CanvasDrawText(box, x + 1, y, text, dark);
        const uint32_t light = SystemColor(kColor3dHighlight);
        CanvasDrawText(box, x - 1, y - 1, text, light);
        CanvasDrawText(box, x, y - 1, text, light);
        CanvasDrawText(box, x - 1, y, text, light);
        color = SystemColor(kColorButtonFace);
      }
      CanvasDrawText(box, x, y, text, color);
    }
  }

  if (b != 0) {
    const int w = static_cast<int>(W), ht = static_cast<int>(H);
    const uint32_t dark = SystemColor(kColor3dDarkShadow);
    const uint32_t light = SystemColor(kColor3dHighlight);
    CanvasLine(box, 0, 0, w, 0, dark);
    CanvasLine(box, 0, 0, 0, ht, dark);
    CanvasLine(box, 0, ht - 1, w, ht - 1, light);
    CanvasLine(box, w - 1, 0, w - 1, ht, light);
  }
  CanvasShow(box);
}
