// program_entry.cpp: the program's entry: start the wizard, then live on window events.
#include "app/start_up.h"
#include "platform/form_host.h"

int main() {
  StartSetup();
  HostRunProgram();
  return 0;
}
