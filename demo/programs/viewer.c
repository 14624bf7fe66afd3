/* viewer.c: the demo picture viewer: shows its name and the shared runtime's greeting. */
#include <stdio.h>

#include "brightwater_common.h"
#include "demo_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous;
  (void)commandLine;
  (void)show;
  char text[512];
  snprintf(text, sizeof text, "Brightwater Picture Viewer 1.4\n\n%s\nNo pictures opened yet.", BrightwaterGreeting());
  return RunDemoWindow(instance, "Brightwater Picture Viewer", text);
}
