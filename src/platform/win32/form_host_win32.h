// form_host_win32.h: what the Win32 host shares with the other Win32 bodies.
#pragma once
#include <windows.h>

#include "ui/control.h"

// The window of a control (0 while its form has no windows).
HWND HostWindowOf(const Control& control);
// The program's instance, for loading resources.
HINSTANCE HostInstance();
