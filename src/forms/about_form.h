// about_form.h: the About box frmAbout: the program's name, version and legal notice, and two links of its own.
//
// Shown modally by the wizard's brand button; it has no other entry. Each
// showing is a new box, so it starts from its design (links blue, not
// underlined). cmdOK (the default button, Enter, and Esc) and the close box unload it.
#pragma once
#include "ui/form.h"

class frmAbout : public Form {
 public:
  frmAbout();

  Control* AppName;  // product name " v" version text
  Control* AppCopy;  // legal notice
  Control* WebPage;  // the site's title and address; opens the address
  Control* WebMail;  // "E-mail:  " and the address; opens a mail to it
  Control* cmdOK;

 protected:
  void Load() override;

 private:
  void BindLinks();  // about_form_links.cpp
  // The mouse moved over a link (null: over anything else in the box).
  void MouseOver(Control* link);
  void LinkPressed(Control& link);
  void LinkReleased(Control& link);
};

// The About box's own addresses; not the publisher's from the string table.
extern const char kAboutWebAddress[];
extern const char kAboutMailAddress[];
