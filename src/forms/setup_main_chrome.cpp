// setup_main_chrome.cpp: the window's chrome: the brand button, the web and mail links, the small icon.
//
// The links' design is set here with their behaviour: places on the welcome
// page in twips, blue underlined Tahoma, each label sized to its text.
#include "forms/setup_main.h"
#include "forms/about_form.h"
#include "host/shell_open.h"
#include "ui/link_label.h"

namespace {

void Place(Control* control, int left, int top, int width, int height) {
  control->left = left;
  control->top = top;
  control->width = width;
  control->height = height;
}

}  // namespace

void SetupMain::BindChrome() {
  // Sized to their text in the real window; the design width is the room up
  // to the page's right margin, so a publisher's longer texts fit there too.
  const int room = 5040 - 270 - 240;
  Place(WebLinkTitle, 270, 3240, room, 195);
  Place(WebLink, 270, 3480, room, 195);
  Place(MailLinkTitle, 270, 3960, room, 195);
  Place(MailLink, 270, 4200, room, 195);
  WebLinkTitle->foreColor = 0x000000;
  DesignLinkLabel(*WebLink);
  DesignLinkLabel(*MailLink);
  for (Control* label : {WebLinkTitle, WebLink, MailLinkTitle, MailLink}) label->autoSize = true;

  for (Control* link : {WebLink, MailLink}) ShowLinkPresses(*link);
  WebLink->Click = [this] { ShellOpen(this, WebLinkTarget(WebLink->caption)); };
  MailLink->Click = [this] { ShellOpen(this, MailLinkTarget(MailLink->caption)); };

  HMButton->stretch = true;
  Place(HMButtonUp, 120, 4800, 2775, 495);
  Place(HMButtonDown, 120, 4800, 2775, 495);
  HMButton->MouseDown = [this](int, int, int, int) { HMButton->SetPicture(HMButtonDown->pictureId); };
  HMButton->MouseUp = [this](int, int, int, int) { HMButton->SetPicture(HMButtonUp->pictureId); };
  // The wizard waits here until the box is closed.
  HMButton->Click = [] {
    frmAbout about;
    about.ShowModal();
  };
}
