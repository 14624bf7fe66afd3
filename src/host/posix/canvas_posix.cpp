// canvas_posix.cpp: the recording canvas: each drawing call is kept per picture box for tests.
#include <cmath>
#include <map>
#include <vector>

#include "host/posix/posix_canvas.h"
#include "ui/canvas.h"
#include "ui/form_host.h"

namespace {

std::map<const Control*, std::vector<CanvasOp>>& Recordings() {
  static std::map<const Control*, std::vector<CanvasOp>> recordings;
  return recordings;
}

void Record(const Control& box, const CanvasOp& op) { Recordings()[&box].push_back(op); }

// Twips to whole pixels, rounded to the nearest; 0 for anything unusable.
int TwipsToPixels(int twips, double twipsPerPixel) {
  if (!(twipsPerPixel > 0) || !std::isfinite(twipsPerPixel) || twips <= 0) return 0;
  double pixels = std::nearbyint(static_cast<double>(twips) / twipsPerPixel);
  return pixels > 1e9 ? 1000000000 : static_cast<int>(pixels);
}

// The classic Windows scheme, so that tests see fixed values.
uint32_t ClassicSystemColor(int index) {
  switch (index) {
    case 5: return 0x00FFFFFFu;   // window
    case 8: return 0x00000000u;   // window text
    case 15: return 0x00C0C0C0u;  // button face
    case 16: return 0x00808080u;  // button shadow
    case 18: return 0x00000000u;  // button text
    case 20: return 0x00FFFFFFu;  // 3-D highlight
    case 21: return 0x00404040u;  // 3-D dark shadow
    case 22: return 0x00C0C0C0u;  // 3-D light
    default: return 0;
  }
}

}  // namespace

const std::vector<CanvasOp>& RecordedCanvasOps(const Control& box) { return Recordings()[&box]; }

void ClearRecordedCanvas() { Recordings().clear(); }

void CanvasSize(Control& box, int* width, int* height) {
  *width = TwipsToPixels(box.width, HostTwipsPerPixelX());
  *height = TwipsToPixels(box.height, HostTwipsPerPixelY());
}

void CanvasClear(Control& box) {
  CanvasOp op;
  op.kind = kCanvasClear;
  op.color = box.backColor;
  Record(box, op);
}

void CanvasDrawPicture(Control& box, int pictureId, PixelRect source, PixelRect target) {
  CanvasOp op;
  op.kind = kCanvasPicture;
  op.pictureId = pictureId;
  op.source = source;
  op.target = target;
  Record(box, op);
}

void CanvasFillRect(Control& box, PixelRect rect, uint32_t color) {
  CanvasOp op;
  op.kind = kCanvasFill;
  op.target = rect;
  op.color = color;
  Record(box, op);
}

void CanvasLine(Control& box, int x1, int y1, int x2, int y2, uint32_t color) {
  CanvasOp op;
  op.kind = kCanvasLine;
  op.x1 = x1;
  op.y1 = y1;
  op.x2 = x2;
  op.y2 = y2;
  op.color = color;
  Record(box, op);
}

void CanvasTextSize(Control&, const std::string& text, int* width, int* height) {
  const size_t most = 1000000000 / kRecordedCharWidth;
  *width = static_cast<int>(text.size() < most ? text.size() : most) * kRecordedCharWidth;
  *height = kRecordedTextHeight;
}

void CanvasDrawText(Control& box, int x, int y, const std::string& text, uint32_t color) {
  CanvasOp op;
  op.kind = kCanvasText;
  op.x1 = x;
  op.y1 = y;
  op.text = text;
  op.color = color;
  Record(box, op);
}

// Nothing to show on: the recording is the image.
void CanvasShow(Control&) {}

uint32_t CanvasTextColor(Control& box) {
  return box.foreColor == kColorDefault ? ClassicSystemColor(18) : box.foreColor;
}

uint32_t SystemColor(int index) { return ClassicSystemColor(index); }
