/* demo_window.h: the one window every demo program shows: its name as the caption and a short text. */
#pragma once
#include <windows.h>

/* Shows a window captioned title holding text in a static control, and runs its message loop until the
   window is closed (Esc or Enter close it too). Returns the process's exit code. */
int RunDemoWindow(HINSTANCE instance, const char* title, const char* text);
