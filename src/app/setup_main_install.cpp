// setup_main_install.cpp: the install run that the Finish button starts.
#include "app/setup_main.h"

void SetupMain::RunInstall() {}
