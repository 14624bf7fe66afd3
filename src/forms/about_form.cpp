// about_form.cpp: the About box as designed, and its load: centred, its texts from the version resource.
//
// Places are in twips. The labels are sized to their text in the real window;
// the design sizes here are what native builds keep.
#include "forms/about_form.h"

#include "settings/version_text.h"
#include "platform/own_module.h"
#include "ui/link_label.h"
#include "platform/ui_text.h"

const char kAboutWebAddress[] = "http://www.hollowmere.example/";
const char kAboutMailAddress[] = "info@hollowmere.example";

namespace {

FontSpec LinkFont(double size) {
  FontSpec font;
  font.name = "Times New Roman";
  font.size = size;
  font.italic = true;
  return font;
}

}  // namespace

frmAbout::frmAbout() : Form("frmAbout") {
  width = 4575;
  height = 1575;
  border = kBorderFixedDialog;
  minButton = false;
  maxButton = false;
  showInTaskbar = false;

  AppName = &Add(kLabel, "AppName", nullptr, 120, 120, 3375, 195);
  AppCopy = &Add(kLabel, "AppCopy", nullptr, 120, 360, 3375, 195);
  // Two lines of room: the title and address may wrap.
  WebPage = &Add(kLabel, "WebPage", nullptr, 120, 720, 4335, 450);
  WebPage->font = LinkFont(9.75);
  WebPage->wordWrap = true;
  WebMail = &Add(kLabel, "WebMail", nullptr, 120, 1200, 3375, 195);
  WebMail->font = LinkFont(8.25);
  for (Control* label : {AppName, AppCopy, WebPage, WebMail}) label->autoSize = true;
  for (Control* link : {WebPage, WebMail}) link->foreColor = kLinkBlue;

  cmdOK = &Add(kButton, "cmdOK", nullptr, 3600, 120, 855, 375, UiText(IDS_ABOUT_OK));
  cmdOK->isDefault = true;
  // Esc closes it too, as every Windows message box of one button does.
  cmdOK->isCancel = true;
  cmdOK->Click = [this] { Close(); };
  BindLinks();
}

void frmAbout::Load() {
  Centre();
  std::string product = OwnModuleVersionString("ProductName");
  SetCaption(UiText(IDS_ABOUT_CAPTION, {product}));
  ModuleVersion version = {};
  std::string versionText = OwnModuleVersion(&version) ? MakeVersionText(version) : std::string();
  AppName->SetCaption(UiText(IDS_ABOUT_NAME, {product, versionText}));
  AppCopy->SetCaption(OwnModuleVersionString("LegalCopyright"));
  WebPage->SetCaption(UiText(IDS_ABOUT_WEB_PAGE, {kAboutWebAddress}));
  WebMail->SetCaption(UiText(IDS_ABOUT_MAIL, {kAboutMailAddress}));
}
