// canvas_win32.h: the persistent image of a picture box, for the Win32 host's painting.
//
// Each picture box that was drawn into owns a memory DC with a bitmap the size
// of its client area; the drawing calls of canvas.h paint into it,
// CanvasShow copies it onto the box's window, and so does its WM_PAINT.
#pragma once
#include <windows.h>

#include "ui/control.h"

// Copies the box's persistent image into dc (the host calls it on WM_PAINT);
// false when nothing was drawn yet (the host then fills the background).
bool PaintCanvasInto(Control& box, HDC dc);
// Frees the image when the box's window goes away.
void ForgetCanvas(Control& box);

// For tests: the memory DC that holds the box's image (0 when nothing was drawn
// yet); read it, never select into it or free it.
HDC CanvasImageDC(const Control& box);
