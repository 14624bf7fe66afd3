// canvas.h: drawing into a picture box, in pixels, kept as a persistent image.
//
// host/win32/ draws with GDI into a bitmap that the picture box repaints by
// itself; host/posix/ records every call so tests can check the geometry exactly.
// The drawing calls change only the image; CanvasShow puts it on the screen.
// Coordinates are pixels from the box's inner top-left corner; what falls
// outside the box is cut off. Every call is total: a box without a window, an
// unknown picture or an empty rectangle draws nothing and fails nothing.
#pragma once
#include <cstdint>
#include <string>

class Control;  // of the form model; the canvas only passes it on

struct PixelRect {
  int left, top, width, height;
};

// The box's inner size in pixels (never negative).
void CanvasSize(Control& box, int* width, int* height);
// Fills the whole box with its background colour.
void CanvasClear(Control& box);
// Draws the region source of a picture resource scaled onto target. Where
// source reaches past the picture, only the part inside it is drawn, onto the
// matching share of target.
void CanvasDrawPicture(Control& box, int pictureId, PixelRect source, PixelRect target);
void CanvasFillRect(Control& box, PixelRect rect, uint32_t color);
// One-pixel line from (x1, y1) to (x2, y2), the end point excluded.
void CanvasLine(Control& box, int x1, int y1, int x2, int y2, uint32_t color);
// Size in pixels of a text in the box's font.
void CanvasTextSize(Control& box, const std::string& text, int* width, int* height);
// Draws only the glyphs of a text with (x, y) as its top-left corner.
void CanvasDrawText(Control& box, int x, int y, const std::string& text, uint32_t color);
// Shows the image as drawn so far, at once where the box is on the screen (a
// hidden box shows it when it is shown). A client calls it once its drawing is whole.
void CanvasShow(Control& box);
// The box's own text colour (its foreColor, or the system's button text colour).
uint32_t CanvasTextColor(Control& box);

// System colours by index (15 button face, 20 3-D highlight, 21 3-D dark shadow);
// 0 for an index the system does not know.
uint32_t SystemColor(int index);
