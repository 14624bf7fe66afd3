// setup_main_load.cpp: SetupMain's load handler, which readies the window, and its unload handler.
#include "forms/resource_ids.h"
#include "forms/setup_main.h"
#include "settings/setup_settings.h"
#include "installer/path_macros.h"
#include "platform/event_loop.h"
#include "platform/own_module.h"
#include "transfer/command_channel.h"
#include "ui/form_host.h"
#include "ui/small_icon.h"
#include "platform/ui_text.h"

std::string SetupMainCaption(const std::string& family) { return UiText(IDS_SETUP_CAPTION, {family}); }

void SetupMain::Load() {
  // The window's small icon is given here, before anything else is prepared.
  SetSmallIcon(*this, IconNumbered(IDI_MAIN));
  SetupSettings.InstallSucceeded = true;
  Centre();
  SetUpProgressBars();

  CurrentPage = 0;
  SetupStep[0]->SetVisible(true);
  InstallPath->SetCaption(ExpandPathMacros("$(AppPath)"));

  std::string family = LoadResourceString(IDS_PRODUCT_FAMILY);
  SetCaption(SetupMainCaption(family));
  Label1->SetCaption(UiText(IDS_WELCOME_TITLE, {family}));
  WebLinkTitle->SetCaption(LoadResourceString(IDS_WEB_TITLE));
  WebLink->SetCaption(LoadResourceString(IDS_WEB_URL));
  MailLinkTitle->SetCaption(LoadResourceString(IDS_MAIL_TITLE));
  MailLink->SetCaption(LoadResourceString(IDS_MAIL_CONTACT));

  LogoImage->SetPicture(IDB_LOGO);
  HMButton->SetPicture(HMButtonUp->pictureId);

  TakeOverProxySettings();
}

void SetupMain::SetUpProgressBars() {
  // File bar first, then the total bar; both boxes stay hidden until the install run.
  struct Wiring {
    ProgressBar* bar;
    Control* box;
  };
  for (const Wiring& wiring : {Wiring{&FileBar, ProgressFile}, Wiring{&TotalBar, ProgressTotal}}) {
    *wiring.bar = ProgressBar();
    wiring.bar->SetDisplay(wiring.box);
    wiring.bar->SetBackPicture(ProgressBack);
    wiring.bar->SetPicture(ProgressFill);
    wiring.bar->SetText3d(true);
    wiring.bar->SetShowValue(true);
    wiring.bar->SetValue(0);
  }
}

void SetupMain::Unload() {
  CloseConnection(Transfer);
  while (SocketState(Transfer.Sock) != kSocketClosed) WaitForEvents();
  HostQuitProgram();
}
