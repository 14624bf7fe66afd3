// progress_bar.h: a percentage bar drawn into a picture box that its owner hands over.
//
// The bar is no control of its own: the owner's form keeps the picture box and
// the picture holders (image controls whose pictureId is drawn) alive for the
// life of the bar; the bar only holds pointers to them. Setting Value redraws
// the whole bar; every other setter only stores, and a client that wants to see
// the change calls Paint.
#pragma once
#include <cstdint>

#include "transfer/window_parts.h"
#include "ui/control.h"

class ProgressBar : public ProgressMeter {
 public:
  // The picture box drawn into; null until set. Setting it does not draw.
  Control* Display() const { return display_; }
  void SetDisplay(Control* box);

  // Picture of the filled part; null draws a solid BarColor bar.
  Control* Picture() const { return picture_; }
  void SetPicture(Control* holder) { picture_ = holder; }

  // Picture drawn under everything; null draws none.
  Control* BackPicture() const { return backPicture_; }
  void SetBackPicture(Control* holder) { backPicture_ = holder; }

  // Redraws the whole bar from the fields; does nothing while Display is null.
  void Paint();

  // The percentage, 0..100, kept to four decimal places.
  double Value() const override;
  // Rounds to four decimal places, clamps to 0..100 (NaN counts as 0), then Paints.
  void SetValue(double percent) override;

  bool ShowValue() const { return showValue_; }
  void SetShowValue(bool on) { showValue_ = on; }

  bool Text3d() const { return text3d_; }
  void SetText3d(bool on) { text3d_ = on; }

  // Inset of the bar on every side, in pixels; not 0 also draws a sunken frame.
  uint8_t Border() const { return border_; }
  void SetBorder(uint8_t pixels) { border_ = pixels; }

  // 0x00BBGGRR, used when there is no Picture.
  uint32_t BarColor() const { return barColor_; }
  void SetBarColor(uint32_t color) { barColor_ = color; }

  // The picture's whole height is scaled into the bar's height.
  bool StretchHeight() const { return stretchHeight_; }
  void SetStretchHeight(bool on) { stretchHeight_ = on; }

  // The picture's whole width is scaled into the filled width.
  bool StretchWidth() const { return stretchWidth_; }
  void SetStretchWidth(bool on) { stretchWidth_ = on; }

 private:
  Control* display_ = nullptr;
  Control* picture_ = nullptr;
  Control* backPicture_ = nullptr;
  int64_t value_ = 0;  // ten-thousandths of a percent, 0..1000000
  bool showValue_ = false;
  bool text3d_ = false;
  uint8_t border_ = 0;
  uint32_t barColor_ = 0;
  bool stretchHeight_ = false;
  bool stretchWidth_ = false;
};
