// program_entry.cpp: the program's entry: the wizard, or the run its command line asks for.
#include <string>
#include <vector>

#include "app/command_line_run.h"
#include "app/language_choice.h"
#include "app/one_setup.h"
#include "app/start_up.h"
#include "app/unattended_run.h"
#include "platform/own_module.h"
#include "settings/command_line.h"
#include "ui/form_host.h"

int main() {
  std::vector<std::string> words = CommandLineWords(OwnCommandLine());
  if (!words.empty()) return RunFromCommandLine(words);
  SelectLanguageOf(words);
  FillSetupSettings();
  if (!HoldOneSetup(CommandLineChoices())) return kExitAnotherSetup;
  StartSetup();
  HostRunProgram();
  return 0;
}
