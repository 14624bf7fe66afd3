// small_icon.cpp: the small caption icon's size from the caption metrics, and the request to the host.
#include "ui/small_icon.h"

#include <cmath>

#include "registry/registry_ops.h"
#include "text/leading_number.h"
#include "text/text_helpers.h"
#include "ui/form.h"
#include "ui/form_host.h"
#include "ui/window_icon.h"

namespace {

const char kCaptionWidthPath[] =
    "HKEY_USERS\\.Default\\Control Panel\\Desktop\\WindowMetrics\\CaptionWidth";
const char kCaptionHeightPath[] =
    "HKEY_USERS\\.Default\\Control Panel\\Desktop\\WindowMetrics\\CaptionHeight";
// Twips, negative as the registry stores them; at 15 twips per pixel this gives 270 / 15 - 2 = 16
// pixels.
const double kDefaultMetric = -270;
const int kLargestSide = 32767;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits, an optional "." with more digits; blanks around.
bool IsWholeNumberText(const std::string& text) {
  std::string trimmed = TrimBlanks(text);
  size_t at = 0;
  if (at < trimmed.size() && (trimmed[at] == '+' || trimmed[at] == '-')) ++at;
  bool anyDigit = false;
  for (; at < trimmed.size() && IsDigit(trimmed[at]); ++at) anyDigit = true;
  if (at < trimmed.size() && trimmed[at] == '.') {
    for (++at; at < trimmed.size() && IsDigit(trimmed[at]); ++at) anyDigit = true;
  }
  // Needs a digit on at least one side of the point, so "5." and ".5" pass but "", "-" and "." do
  // not; text left over, as in "12px", fails too.
  return anyDigit && at == trimmed.size();
}

// Returns the metric with its sign still on; SmallIconPixels takes the magnitude.
double MetricTwips(const RegValue& metric) {
  if (metric.kind == RegValue::kNumber && std::isfinite(metric.number)) return metric.number;
  if (metric.kind == RegValue::kText && IsWholeNumberText(metric.text)) {
    return LeadingNumber(metric.text);
  }
  return kDefaultMetric;
}

}  // namespace

IconArgument IconNamed(const std::string& name) {
  IconArgument icon;
  icon.kind = IconArgument::kName;
  icon.name = name;
  return icon;
}

IconArgument IconNumbered(int32_t number) {
  IconArgument icon;
  icon.kind = IconArgument::kNumber;
  icon.number = number;
  return icon;
}

int SmallIconPixels(const RegValue& metric, double twipsPerPixel) {
  // Written as a negated comparison so that NaN also falls back to 15.
  if (!(twipsPerPixel > 0) || !std::isfinite(twipsPerPixel)) twipsPerPixel = 15;
  // At 12 twips per pixel, -270 gives 22.5 - 2 = 20.5, which rounds to the even 20.
  double pixels = RoundHalfEven(std::fabs(MetricTwips(metric)) / twipsPerPixel - 2);
  // A metric under two pixels goes negative here and ends as 0.
  if (!(pixels > 0)) return 0;
  // The limit is tested while the value is still a double, because converting one too large for
  // int is undefined.
  return pixels > kLargestSide ? kLargestSide : static_cast<int>(pixels);
}

void SetSmallIcon(Form& window, const IconArgument& icon) {
  SmallIconRequest request;
  switch (icon.kind) {
    case IconArgument::kName:
      request.name = icon.name;
      break;
    case IconArgument::kNumber:
      request.number = icon.number;
      break;
    case IconArgument::kOther:
      // Leaves before the registry is read or the host told, so window.smallIcon keeps its earlier
      // request.
      return;
  }
  request.width = SmallIconPixels(GetRegValue(kCaptionWidthPath, kDefaultMetric),
                                  HostTwipsPerPixelX());
  request.height = SmallIconPixels(GetRegValue(kCaptionHeightPath, kDefaultMetric),
                                   HostTwipsPerPixelY());
  // Stored before the call below, which is handed only the window and not the request.
  window.smallIcon = request;
  HostSmallIconChanged(window);
}
