/* notes.c: the demo notes program: needs no runtime, but greets through the shared one when it is installed. */
#include <stdio.h>

#include "demo_window.h"

typedef const char*(__cdecl* GreetingFunction)(void);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous;
  (void)commandLine;
  (void)show;
  /* The catalogue lists no runtime for this program, so the library may be missing. */
  const char* greeting = "The Brightwater common runtime is not installed.";
  HMODULE common = LoadLibraryA("brightwater_common.dll");
  GreetingFunction greet = common ? (GreetingFunction)(void (*)(void))GetProcAddress(common, "BrightwaterGreeting") : NULL;
  if (greet) greeting = greet();
  char text[512];
  snprintf(text, sizeof text, "Brightwater Notes 1.0\n\n%s\nNo notes yet.", greeting);
  return RunDemoWindow(instance, "Brightwater Notes", text);
}
