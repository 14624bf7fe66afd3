// form_host_win32.h: what the Win32 host's windows share with its canvas, icon and shell bodies.
//
// Each form with windows has one top-level window; each control one child
// window (a frame's window holds its captioned border and its controls; a
// timer has none). Handles stay owned by the host: callers never destroy them.
#pragma once
#include <windows.h>

#include "ui/control.h"
#include "ui/form.h"

// The window of a control (0 while its form has no windows, and for a timer).
HWND HostWindowOf(const Control& control);
// The top-level window of a form (0 while it has none).
HWND HostWindowOfForm(const Form& form);
// The program's instance, for loading resources.
HINSTANCE HostInstance();

// The host's font for a spec and its bitmap of a picture (the resource, or what
// UseHostPicture gave; 0 when there is none), owned by the host. The canvas
// draws with them, so that a picture box's text and pictures are those of the
// other controls. Select a font only for the drawing at hand: fonts are freed
// when the last form's windows go, and made again on the next use.
HFONT FontFor(const FontSpec& spec);
HBITMAP PictureBitmap(int pictureId);

// For tests: makes bitmap the picture of pictureId for images, picture boxes
// and HostPictureSize, instead of the program's resource of that number. The
// host owns the bitmap from then on.
void UseHostPicture(int pictureId, HBITMAP bitmap);
