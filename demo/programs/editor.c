/* editor.c: the demo text editor: shows its name, the shared runtime's greeting and the spelling status. */
#include <stdio.h>

#include "brightwater_common.h"
#include "brightwater_spelling.h"
#include "demo_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous;
  (void)commandLine;
  (void)show;
  char text[512];
  snprintf(text, sizeof text, "Brightwater Text Editor 2.1\n\n%s\n%s", BrightwaterGreeting(), SpellingStatus());
  return RunDemoWindow(instance, "Brightwater Text Editor", text);
}
