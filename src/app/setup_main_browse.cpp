// setup_main_browse.cpp: the Browse button of the selection page, choosing the install folder.
#include "app/setup_main.h"

void SetupMain::cmdBrowseClick() {}
