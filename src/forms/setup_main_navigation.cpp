// setup_main_navigation.cpp: SetupMain's page moves (Next, Back, the final-page timer), option boxes, and the binding of its events.
#include "forms/setup_main.h"
#include "settings/setup_settings.h"
#include "platform/message_box.h"
#include "wizard/catalogue_step.h"
#include "platform/ui_text.h"

// The window's events go to the wizard's handlers; the constructor binds them.
void SetupMain::BindEvents() {
  cmdNext->Click = [this] { cmdNextClick(); };
  cmdBack->Click = [this] { cmdBackClick(); };
  cmdCancel->Click = [this] { cmdCancelClick(); };
  DelayEnd->Timer = [this] { DelayEndTimer(); };
  OfflineInstall->Click = [this] { OfflineInstallClick(); };
  DownloadOnly->Click = [this] { DownloadOnlyClick(); };
  UseProxy->Click = [this] { UseProxyClick(); };
  cmdBrowse->Click = [this] { cmdBrowseClick(); };
  BindProgramListEvents();
  BindChrome();
  BindLogLink();
}

void SetupMain::SwapPages(int shown, int hidden) {
  if (Control* page = Page(shown)) page->SetVisible(true);
  if (hidden == shown) return;
  if (Control* page = Page(hidden)) page->SetVisible(false);
}

void SetupMain::ShowCloseButtonOnly() {
  cmdBack->SetVisible(false);
  cmdNext->SetVisible(false);
  cmdCancel->SetEnabled(true);
  cmdCancel->SetCaption(UiText(IDS_CLOSE_BUTTON));
  cmdCancel->MakeDefault();
}

void SetupMain::cmdNextClick() {
  if (cmdNext->caption == UiText(IDS_FINISH_BUTTON)) {
    RunInstall();
    return;
  }
  if (cmdNext->caption != UiText(IDS_NEXT_BUTTON)) return;

  if (CurrentPage == 0) {
    if (!RunCatalogueStep(*this, Transfer, CataloguePath)) return;
  } else if (CurrentPage == 1) {
    SetupSettings.InstallSucceeded = true;
    if (ProgramList->SelectedCount() == 0) {
      ShowMessageBox(UiText(IDS_SELECT_A_PROGRAM), kBoxOk);
      ProgramList->SetFocus();
      return;
    }
  }
  AdvancePage();
}

void SetupMain::AdvancePage() {
  // Only pages 0 to 2 are left forward; the final page is reached by the timer or a cancel.
  if (CurrentPage < 0 || CurrentPage > 2) return;
  SwapPages(CurrentPage + 1, CurrentPage);
  ++CurrentPage;
  if (CurrentPage == 1) cmdNext->SetEnabled(true);
  cmdNext->SetFocus();
  if (CurrentPage == 2) cmdNext->SetCaption(UiText(IDS_FINISH_BUTTON));
  if (!cmdBack->enabled) cmdBack->SetEnabled(true);
}

void SetupMain::cmdBackClick() {
  if (CurrentPage < 1 || CurrentPage > 3) return;
  SwapPages(CurrentPage - 1, CurrentPage);
  --CurrentPage;
  if (cmdNext->caption != UiText(IDS_NEXT_BUTTON)) cmdNext->SetCaption(UiText(IDS_NEXT_BUTTON));
  if (CurrentPage == 0) {
    cmdBack->SetEnabled(false);
    cmdNext->SetFocus();
  }
}

void SetupMain::DelayEndTimer() {
  // CurrentPage stays where the install run left it.
  SwapPages(CurrentPage + 1, CurrentPage);
  ShowCloseButtonOnly();
  DelayEnd->SetEnabled(false);
}

void SetupMain::OfflineInstallClick() {
  if (OfflineInstall->value != 0) {
    DownloadOnly->SetValue(0);
    DownloadOnly->SetEnabled(false);
  } else {
    DownloadOnly->SetEnabled(true);
  }
}

void SetupMain::DownloadOnlyClick() {
  if (DownloadOnly->value != 0) {
    OfflineInstall->SetValue(0);
    OfflineInstall->SetEnabled(false);
  } else {
    OfflineInstall->SetEnabled(true);
  }
}

void SetupMain::UseProxyClick() {
  bool on = UseProxy->value != 0;
  for (Control* field : {Label9, ProxyHost, Label10, ProxyPort}) field->SetVisible(on);
}
