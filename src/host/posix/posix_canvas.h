// posix_canvas.h: what the recording canvas kept, for native tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/control.h"

enum CanvasOpKind { kCanvasClear, kCanvasPicture, kCanvasFill, kCanvasLine, kCanvasText };

// One drawing call as it was made. Unused fields stay 0 or empty.
struct CanvasOp {
  CanvasOpKind kind = kCanvasClear;
  uint32_t color = 0;     // clear: the box's background (kColorDefault as set); fill, line, text
  int pictureId = 0;      // picture
  PixelRect source = {0, 0, 0, 0};  // picture
  PixelRect target = {0, 0, 0, 0};  // picture, fill
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; text: (x1, y1) is its position
  std::string text;                   // text
};

// Every call made on that box since the last ClearRecordedCanvas, in order.
const std::vector<CanvasOp>& RecordedCanvasOps(const Control& box);
// Forgets what every box recorded.
void ClearRecordedCanvas();

// The recording canvas measures text as this many pixels per byte and this
// high, so that text positions are exact in tests.
const int kRecordedCharWidth = 6;
const int kRecordedTextHeight = 13;
