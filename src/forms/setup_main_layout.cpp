// setup_main_layout.cpp: SetupMain as designed: its strip, four pages, buttons and hidden helpers.
//
// Places are in twips. Page controls are children of their page, so their
// places count from the page's top-left corner (a page is 5040 x 4695). Text
// in Tahoma 8.25 takes about 13 px a line (195 twips); titles in Verdana 12.75
// bold about 21 px a line and get room for two lines.
#include "forms/setup_main.h"

#include "forms/resource_ids.h"
#include "platform/ui_text.h"

namespace {

// Builds the setup wizard's window: a dark strip on the left, four pages that share one rectangle
// beside it, and a row of buttons with hidden helpers below. The constructor runs the layout steps
// first and the binding steps last, since binding works on the control pointers that layout fills
// in. The pages start hidden, and Load shows the first one. Captions that carry the product family
// or the publisher's links stay empty here, because Load takes them from the resources.
const uint32_t kBlack = 0x000000;
const uint32_t kPageColor = 0xF7F7F7;
const uint32_t kDescColor = 0xE0E0E0;
const uint32_t kLineColor = 0x808080;

const int kPageLeft = 2430;
// The strip and a page together make up the window's width: 2430 + 5040 = 7470.
const int kPageWidth = 5040;
const int kPageHeight = 4695;

// Inside a page: a margin of 240 on the left and the right.
const int kInnerLeft = 240;
// The page's width less both margins: 5040 - 2 * 240 = 4560.
const int kInnerWidth = 4560;

FontSpec TitleFont() {
  FontSpec font;
  font.name = "Verdana";
  font.size = 12.75;
  font.bold = true;
  return font;
}

// Text controls on a page take the page's colour, so the page reads as one surface.
Control* OnPage(Control& control) {
  control.backColor = kPageColor;
  return &control;
}

}  // namespace

SetupMain::SetupMain() : Form("SetupMain"), Taskbar(*this) {
  width = 7470;
  height = 5340;
  border = kBorderFixedSingle;
  maxButton = false;
  iconId = IDI_MAIN;
  LayOutStrip();
  LayOutPages();
  LayOutButtons();
  BindEvents();
  BindTransfer();
  BindTaskbar();
}

// An index outside 0 to 3 gives a null pointer instead of a read past the array, so a caller that
// computes the index must check the result.
Control* SetupMain::Page(int index) const {
  return index >= 0 && index < 4 ? SetupStep[index] : nullptr;
}

void SetupMain::LayOutStrip() {
  Picture1 = &Add(kPictureBox, "Picture1", nullptr, 0, 0, kPageLeft, kPageHeight);
  Picture1->backColor = kBlack;
  LogoImage = &Add(kImage, "LogoImage", Picture1, 0, 0, kPageLeft, kPageHeight);
  LogoImage->stretch = true;
  // A child of the strip, so its place counts from there. It keeps 120 free on both sides and
  // below: 120 + 2190 = 2310 of 2430, and 2880 + 1695 = 4575 of 4695.
  DescBack = &Add(kPanel, "DescBack", Picture1, 120, 2880, 2190, 1695);
  DescBack->backColor = kDescColor;
  DescBack->visible = false;
  // Set 60 inside the panel on every side: 2190 - 2 * 60 = 2070 wide and 1695 - 2 * 60 = 1575
  // high.
  FileDesc = &Add(kLabel, "FileDesc", DescBack, 60, 60, 2070, 1575);
  FileDesc->backColor = kDescColor;
  FileDesc->wordWrap = true;
}

void SetupMain::LayOutPages() {
  for (int i = 0; i < 4; ++i) {
    // The four panels have the same place, so two visible at once would cover each other; each
    // starts hidden for that reason.
    Control& page = Add(kPanel, "SetupStep(" + std::to_string(i) + ")", nullptr, kPageLeft, 0,
                        kPageWidth, kPageHeight);
    page.backColor = kPageColor;
    page.visible = false;
    // Stored before the LayOut calls below, which take these panels as parents for their controls.
    SetupStep[i] = &page;
  }
  LayOutWelcome(SetupStep[0]);
  LayOutSelection(SetupStep[1]);
  LayOutDownload(SetupStep[2]);
  LayOutFinal(SetupStep[3]);

  // The thin line under each page's title.
  for (int i = 0; i < 4; ++i) {
    // Titles end at 120 + 645 = 765 and the text below starts at 930 or lower, so a line at 810
    // touches neither. At 15 twips a pixel it is one pixel high.
    Control& line = Add(kPictureBox, "TitleLine(" + std::to_string(i) + ")", SetupStep[i],
                        kInnerLeft, 810, kInnerWidth, 15);
    line.backColor = kLineColor;
  }
}

void SetupMain::LayOutWelcome(Control* page) {
  Label1 = OnPage(Add(kLabel, "Label1", page, kInnerLeft, 120, kInnerWidth, 645));
  Label1->font = TitleFont();
  Label1->wordWrap = true;
  Label6 = OnPage(Add(kLabel, "Label6", page, kInnerLeft, 960, kInnerWidth, 195,
                      UiText(IDS_START_HINT)));
  DownloadOnly = OnPage(Add(kCheckBox, "DownloadOnly", page, kInnerLeft, 1290, kInnerWidth, 255,
                            UiText(IDS_DOWNLOAD_ONLY)));
  OfflineInstall = OnPage(Add(kCheckBox, "OfflineInstall", page, kInnerLeft, 1590, kInnerWidth,
                              255, UiText(IDS_OFFLINE_INSTALL)));
  UseProxy = OnPage(Add(kCheckBox, "UseProxy", page, kInnerLeft, 1890, kInnerWidth, 255,
                        UiText(IDS_USE_PROXY)));
  // The proxy fields stand indented under their check box, address and port on one row.
  Label9 = OnPage(Add(kLabel, "Label9", page, 480, 2250, 735, 195, UiText(IDS_PROXY_ADDRESS)));
  ProxyHost = &Add(kTextBox, "ProxyHost", page, 1260, 2205, 2040, 285);
  Label10 = OnPage(Add(kLabel, "Label10", page, 3390, 2250, 480, 195, UiText(IDS_PROXY_PORT)));
  ProxyPort = &Add(kTextBox, "ProxyPort", page, 3900, 2205, 900, 285);
  for (Control* field : {Label9, ProxyHost, Label10, ProxyPort}) field->visible = false;

  WebLinkTitle = OnPage(Add(kLabel, "WebLinkTitle", page, kInnerLeft, 3480, kInnerWidth, 195));
  WebLink = OnPage(Add(kLabel, "WebLink", page, kInnerLeft, 3690, kInnerWidth, 195));
  MailLinkTitle = OnPage(Add(kLabel, "MailLinkTitle", page, kInnerLeft, 4020, kInnerWidth, 195));
  MailLink = OnPage(Add(kLabel, "MailLink", page, kInnerLeft, 4230, kInnerWidth, 195));
}

void SetupMain::LayOutSelection(Control* page) {
  Label8 = OnPage(Add(kLabel, "Label8", page, kInnerLeft, 120, kInnerWidth, 645,
                      UiText(IDS_OPTIONS_TITLE)));
  Label8->font = TitleFont();
  Label8->wordWrap = true;
  Label7 = OnPage(Add(kLabel, "Label7", page, kInnerLeft, 930, kInnerWidth, 975,
                      UiText(IDS_OPTIONS_HINT)));
  Label7->wordWrap = true;
  ProgramList = &Add(kListBox, "ProgramList", page, kInnerLeft, 2010, kInnerWidth, 1470);
  ProgramList->multiSelect = true;
  Frame1 = OnPage(Add(kFrame, "Frame1", page, kInnerLeft, 3600, kInnerWidth, 855,
                      UiText(IDS_INSTALL_TO_FOLDER)));
  // Two lines of room, so that a long remembered folder wraps instead of running under the button.
  InstallPath = OnPage(Add(kLabel, "InstallPath", Frame1, 120, 300, 3120, 420));
  InstallPath->wordWrap = true;
  cmdBrowse = &Add(kButton, "cmdBrowse", Frame1, 3360, 270, 1080, 345, UiText(IDS_BROWSE_BUTTON));
}

void SetupMain::LayOutDownload(Control* page) {
  Label2 = OnPage(Add(kLabel, "Label2", page, kInnerLeft, 120, kInnerWidth, 645,
                      UiText(IDS_DOWNLOAD_TITLE)));
  Label2->font = TitleFont();
  Label2->wordWrap = true;
  Label5 = OnPage(Add(kLabel, "Label5", page, kInnerLeft, 930, kInnerWidth, 390,
                      UiText(IDS_FINISH_HINT)));
  Label5->wordWrap = true;
  AddIcons = OnPage(Add(kCheckBox, "AddIcons", page, kInnerLeft, 1440, kInnerWidth, 255,
                        UiText(IDS_ADD_ICONS)));
  AddIcons->value = 1;
  // Its caption is longer than the page is wide: two lines.
  NoVersionCheck = OnPage(Add(kCheckBox, "NoVersionCheck", page, kInnerLeft, 1800, kInnerWidth,
                              390,
                              UiText(IDS_NO_VERSION_CHECK)));
  NoVersionCheck->wordWrap = true;
  Label3 = OnPage(Add(kLabel, "Label3", page, kInnerLeft, 2310, kInnerWidth, 585));
  Label3->wordWrap = true;
  ProgressFile = &Add(kPictureBox, "ProgressFile", page, kInnerLeft, 2940, kInnerWidth, 255);
  ProgressFile->visible = false;
  // The file's figures: bytes, speed and time left, or the files unpacked.
  FileFigures = OnPage(Add(kLabel, "FileFigures", page, kInnerLeft, 3255, kInnerWidth, 195));
  Label4 = OnPage(Add(kLabel, "Label4", page, kInnerLeft, 3525, kInnerWidth, 195));
  ProgressTotal = &Add(kPictureBox, "ProgressTotal", page, kInnerLeft, 3795, kInnerWidth, 255);
  ProgressTotal->visible = false;
}

void SetupMain::LayOutFinal(Control* page) {
  FinalTitle = OnPage(Add(kLabel, "FinalTitle", page, kInnerLeft, 120, kInnerWidth, 645,
                          UiText(IDS_FINAL_COMPLETE_TITLE)));
  FinalTitle->font = TitleFont();
  FinalTitle->wordWrap = true;
  // Room for the canceled text too: nine lines with its blank ones.
  FinalMessage = OnPage(Add(kLabel, "FinalMessage", page, kInnerLeft, 930, kInnerWidth, 3000,
                            UiText(IDS_FINAL_COMPLETE)));
  FinalMessage->wordWrap = true;
  // Both hidden under the message's box until shown, when the message's box
  // makes room for them (setup_main_final.cpp). The link's & letter is none of
  // the buttons' below.
  NotInstalledList = OnPage(Add(kLabel, "NotInstalledList", page, kInnerLeft, 3960, kInnerWidth, 195));
  NotInstalledList->visible = false;
  OpenLog = OnPage(Add(kLabel, "OpenLog", page, kInnerLeft, 4290, 1500, 255, UiText(IDS_OPEN_LOG)));
  OpenLog->isLink = true;
  OpenLog->visible = false;
}

void SetupMain::LayOutButtons() {
  Control& separator = Add(kPictureBox, "Separator", nullptr, 0, 4695, 7470, 30);
  separator.backColor = kLineColor;

  HMButton = &Add(kImage, "HMButton", nullptr, 120, 4800, 2775, 495);
  cmdBack = &Add(kButton, "cmdBack", nullptr, 3090, 4860, 1290, 330, UiText(IDS_BACK_BUTTON));
  cmdBack->enabled = false;
  cmdNext = &Add(kButton, "cmdNext", nullptr, 4395, 4860, 1290, 330, UiText(IDS_NEXT_BUTTON));
  cmdNext->isDefault = true;
  cmdCancel = &Add(kButton, "cmdCancel", nullptr, 5940, 4830, 1290, 330, UiText(IDS_CANCEL_BUTTON));
  cmdCancel->isCancel = true;

  ProgressBack = &Add(kImage, "ProgressBack", nullptr, 0, 0, 0, 0);
  ProgressBack->pictureId = IDB_PROGRESS_BACK;
  ProgressFill = &Add(kImage, "ProgressFill", nullptr, 0, 0, 0, 0);
  ProgressFill->pictureId = IDB_PROGRESS_FILL;
  HMButtonUp = &Add(kImage, "HMButtonUp", nullptr, 0, 0, 0, 0);
  HMButtonUp->pictureId = IDB_HMBUTTON_UP;
  HMButtonDown = &Add(kImage, "HMButtonDown", nullptr, 0, 0, 0, 0);
  HMButtonDown->pictureId = IDB_HMBUTTON_DOWN;
  for (Control* helper : {ProgressBack, ProgressFill, HMButtonUp, HMButtonDown})
    helper->visible = false;

  DelayEnd = &Add(kTimer, "DelayEnd", nullptr, 0, 0, 0, 0);
  DelayEnd->interval = 1500;
  DelayEnd->enabled = false;
  SetTimeOut = &Add(kTimer, "SetTimeOut", nullptr, 0, 0, 0, 0);
  SetTimeOut->interval = 1000;
  SetTimeOut->enabled = false;
}
