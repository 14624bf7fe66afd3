// setup_main_chrome.cpp: the window's chrome: the brand button, the web and mail links, the small icon.
#include "app/setup_main.h"

void SetupMain::BindChrome() {}
