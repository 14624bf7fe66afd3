// canvas_win32.h: the persistent image of a picture box, for the Win32 host's painting.
#pragma once
#include <windows.h>

#include "ui/control.h"

// Copies the box's persistent image into dc (the host calls it on WM_PAINT);
// false when nothing was drawn yet (the host then fills the background).
bool PaintCanvasInto(Control& box, HDC dc);
// Frees the image when the box's window goes away.
void ForgetCanvas(Control& box);
