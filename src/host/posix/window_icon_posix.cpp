// window_icon_posix.cpp: POSIX implementation of window_icon.h: no windows, so the form's request is all there is.
#include "ui/window_icon.h"

void HostSmallIconChanged(Form&) {}
