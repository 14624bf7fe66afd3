// setup_main_catalogue_view.cpp: how the window shows the catalogue step: page 0 while the catalogue comes, the program list once it is there.
#include "forms/setup_main.h"
#include "platform/ui_text.h"

void SetupMain::ShowCatalogueFetching() {
  cmdNext->SetEnabled(false);
  // The option boxes and proxy fields must not change under the fetch.
  Page(0)->SetEnabled(false);
  Label6->SetCaption(UiText(IDS_FETCHING_CATALOGUE));
}

void SetupMain::ShowCacheFolder(const std::string& folder) { InstallPath->SetCaption(folder); }

void SetupMain::ShowCatalogueFetched() { Page(0)->SetEnabled(true); }

void SetupMain::ShowCatalogueRefused() {
  Label6->SetCaption(UiText(IDS_START_HINT));
  cmdNext->SetEnabled(true);
  cmdNext->SetFocus();
}

bool SetupMain::ProgramsListed() const { return !ProgramList->items.empty(); }

void SetupMain::ShowPrograms(const std::vector<std::string>& texts) {
  ProgramList->ClearItems();
  for (size_t i = 0; i < texts.size(); ++i) ProgramList->AddItem(texts[i], static_cast<int32_t>(i));
  Page(1)->SetVisible(true);
  Page(0)->SetVisible(false);
  Label6->SetCaption(UiText(IDS_START_HINT));
}
