// own_string.cpp: a console program that prints string 1 of its own string table, for the resource writer's test to start after branding it.
#include <windows.h>

#include <cstdio>

int main() {
  char text[256];
  int length = LoadStringA(GetModuleHandleA(nullptr), 1, text, sizeof text);
  if (length <= 0) {
    std::printf("no string 1\n");
    return 1;
  }
  std::printf("%s\n", text);
  return 0;
}
