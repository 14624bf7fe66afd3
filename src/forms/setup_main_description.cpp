// setup_main_description.cpp: the program list's description panel, which covers the logo while a program with a description has the focus.
#include "forms/setup_main.h"
#include "wizard/catalogue_step.h"

// Binding again changes nothing.
void SetupMain::BindProgramListEvents() {
  ProgramList->GotFocus = [this] { ShowProgramDescription(); };
  ProgramList->Click = [this] { ShowProgramDescription(); };
  ProgramList->LostFocus = [this] { HideProgramDescription(); };
}

void SetupMain::ShowProgramDescription() {
  int focus = ProgramList->listIndex;
  if (focus < 0 || focus >= static_cast<int>(ProgramList->items.size())) {
    HideProgramDescription();
    return;
  }
  std::string text = ProgramDescriptionText(CataloguePath, focus);
  if (text.empty()) {
    HideProgramDescription();
    return;
  }
  FileDesc->SetCaption(text);
  DescBack->SetVisible(true);
}

void SetupMain::HideProgramDescription() { DescBack->SetVisible(false); }
