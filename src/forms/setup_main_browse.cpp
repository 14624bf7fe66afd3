// setup_main_browse.cpp: the Browse button of the selection page, choosing the install folder.
#include "forms/setup_main.h"
#include "forms/path_input.h"

void SetupMain::cmdBrowseClick() {
  const std::string chosen = PathInput::PathInputBox("", InstallPath->caption);
  // Empty when the user cancelled: the folder stays as it was.
  if (!chosen.empty()) InstallPath->SetCaption(chosen);
}
