// about_form_links.cpp: the About box's links: underlined while the mouse is over them, red while pressed, opened when clicked.
#include "forms/about_form.h"
#include "host/shell_open.h"
#include "ui/link_label.h"

void frmAbout::BindLinks() {
  WebPage->MouseMove = [this](int, int, int, int) { MouseOver(WebPage); };
  WebMail->MouseMove = [this](int, int, int, int) { MouseOver(WebMail); };
  MouseMove = [this](int, int, int, int) { MouseOver(nullptr); };
  for (Control* other : {cmdOK, AppName, AppCopy}) {
    other->MouseMove = [this](int, int, int, int) { MouseOver(nullptr); };
  }
  for (Control* link : {WebPage, WebMail}) {
    link->MouseDown = [this, link](int, int, int, int) { LinkPressed(*link); };
    link->MouseUp = [this, link](int, int, int, int) { LinkReleased(*link); };
  }
  WebPage->Click = [this] { ShellOpen(this, WebLinkTarget(kAboutWebAddress)); };
  WebMail->Click = [this] { ShellOpen(this, MailLinkTarget(kAboutMailAddress)); };
}

void frmAbout::MouseOver(Control* link) {
  // The link under the mouse is underlined in whatever colour it has (red
  // while pressed); the other one, or both away from them, plain blue.
  for (Control* each : {WebPage, WebMail}) {
    if (each == link) {
      SetLinkUnderline(*each, true);
    } else {
      SetLinkColor(*each, kLinkBlue);
      SetLinkUnderline(*each, false);
    }
  }
}

void frmAbout::LinkPressed(Control& link) { SetLinkColor(link, kLinkRed); }

void frmAbout::LinkReleased(Control& link) {
  SetLinkColor(link, kLinkBlue);
  SetLinkUnderline(link, false);
}
