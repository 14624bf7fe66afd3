/* hold_file.c: a test helper that holds a file open, shared with nobody, until told to stop.
 *
 * Usage: hold_file FILE READY STOP. Opens FILE with no sharing, then makes the file READY, so that
 * a test waits for that state instead of a moment; closes FILE once STOP exists, or after two minutes. */
#include <windows.h>

int main(int argc, char** argv) {
  HANDLE held, ready;
  int i;
  if (argc != 4) return 2;
  held = CreateFileA(argv[1], GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0);
  if (held == INVALID_HANDLE_VALUE) return 1;
  ready = CreateFileA(argv[2], GENERIC_WRITE, 0, 0, CREATE_ALWAYS, 0, 0);
  if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
  for (i = 0; i < 1200 && GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
  CloseHandle(held);
  return 0;
}
