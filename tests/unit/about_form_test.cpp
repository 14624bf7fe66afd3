// about_form_test.cpp: the About box: its design, its texts from the version resource, its links' hover and press table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/posix/posix_host.h"
#include "host/posix/posix_shell.h"
#include "platform/own_module.h"
#include "platform/posix/posix_world.h"
#include "forms/about_form.h"
#include "ui/link_label.h"

using std::string;

namespace {

// The module's version, its resource texts and the posix host outlive a single test, so each test
// starts from a reset host and TearDown puts all of them back. Path and version are saved from
// what SetUp finds, while the two texts go back to fixed values, which must stay equal to what
// other tests expect of the product.
class AboutFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    modulePath_ = OwnModulePath();
    // When this fails, gtest skips the test body but still runs TearDown.
    ASSERT_TRUE(OwnModuleVersion(&moduleVersion_));
  }
  void TearDown() override {
    SetWorldOwnModule(modulePath_, moduleVersion_);
    SetWorldVersionString("ProductName", "DARovad");
    SetWorldVersionString("LegalCopyright", "Copyright (C) 2026 DARovad Project");
    ResetPosixHost();
  }

  string modulePath_;
  ModuleVersion moduleVersion_ = {};
};

TEST_F(AboutFormTest, Design) {
  // The form is never shown here, so these are its values as constructed, before loading can move
  // it or fill in texts.
  frmAbout about;
  EXPECT_EQ(4575, about.width);
  EXPECT_EQ(1575, about.height);
  EXPECT_EQ(kBorderFixedDialog, about.border);
  EXPECT_FALSE(about.minButton);
  EXPECT_FALSE(about.maxButton);
  EXPECT_FALSE(about.showInTaskbar);

  struct Place {
    Control* control;
    ControlKind kind;
    int left, top;
    int width;  // 0: sized to its text, whatever the design says
  } places[] = {
      {about.AppName, kLabel, 120, 120, 0},
      {about.AppCopy, kLabel, 120, 360, 0},
      {about.WebPage, kLabel, 120, 720, 4335},
      {about.WebMail, kLabel, 120, 1200, 0},
      {about.cmdOK, kButton, 3600, 120, 855},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.control->name);
    EXPECT_EQ(nullptr, p.control->parent);
    EXPECT_EQ(p.kind, p.control->kind);
    EXPECT_EQ(p.left, p.control->left);
    EXPECT_EQ(p.top, p.control->top);
    if (p.width != 0) EXPECT_EQ(p.width, p.control->width);
    // The kind decides what is expected: true for the four labels, false for the button. WebPage
    // is the one label with a checked width, and also the one that wraps.
    EXPECT_EQ(p.kind == kLabel, p.control->autoSize);
  }
  EXPECT_EQ(375, about.cmdOK->height);
  EXPECT_EQ("O&K", about.cmdOK->caption);
  EXPECT_EQ(about.cmdOK, about.DefaultButton());
  EXPECT_EQ(about.cmdOK, about.CancelButton());  // Esc closes it too

  struct Link {
    Control* label;
    double size;
    bool wraps;
  } links[] = {{about.WebPage, 9.75, true}, {about.WebMail, 8.25, false}};
  for (const Link& l : links) {
    SCOPED_TRACE(l.label->name);
    EXPECT_EQ(kLinkBlue, l.label->foreColor);
    EXPECT_EQ("Times New Roman", l.label->font.name);
    EXPECT_EQ(l.size, l.label->font.size);
    EXPECT_TRUE(l.label->font.italic);
    EXPECT_FALSE(l.label->font.underline);
    EXPECT_EQ(l.wraps, l.label->wordWrap);
  }
}

TEST_F(AboutFormTest, LoadCentresAndTakesItsTextsFromTheVersionResource) {
  // 800 by 600 pixels at 15 units each make a screen of 12000 by 9000, the numbers the centring
  // below starts from. Both differences are 7425, so left and top both come to 3712 after integer
  // division.
  SetHostScreen(800, 600, 15, 15);
  struct Case {
    const char* name;
    ModuleVersion version;
    const char* product;
    const char* legal;
    const char* caption;
    const char* appName;
  } cases[] = {
      {"the product's own", {1, 2, 0, 1}, "DARovad", "Copyright (C) 2026 DARovad Project",
       "About DARovad...", "DARovad v1.02.0001"},
      {"no revision", {2, 10, 7, 0}, "Hollowmere Installer", "(c) Hollowmere",
       "About Hollowmere Installer...", "Hollowmere Installer v2.10"},
      {"a long revision", {1, 5, 0, 10000}, "X", "", "About X...", "X v1.05.10000"},
      {"no texts", {1, 12, 0, 999}, "", "", "About ...", " v1.12.0999"},
  };
  // The name shows the major number, the minor number padded to two digits and the last number
  // padded to four: {1, 2, 0, 1} gives "v1.02.0001". A last number of 0 is left out with its dot,
  // 10000 keeps all five digits, and the third number never appears, as the 7 in {2, 10, 7, 0}
  // shows. An empty product name still leaves the blank before "v".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The resource is changed before the form is made, so the form sees this case's values whether
    // it reads them when constructed or when shown.
    SetWorldOwnModule(modulePath_, c.version);
    SetWorldVersionString("ProductName", c.product);
    SetWorldVersionString("LegalCopyright", c.legal);
    frmAbout about;
    about.Show();
    EXPECT_EQ((12000 - 4575) / 2, about.left);
    EXPECT_EQ((9000 - 1575) / 2, about.top);
    EXPECT_EQ(c.caption, about.caption);
    EXPECT_EQ(c.appName, about.AppName->caption);
    EXPECT_EQ(c.legal, about.AppCopy->caption);
    // The link captions are the same in every case: they do not come from the version resource.
    EXPECT_EQ("Hollowmere's Realm - http://www.hollowmere.example/", about.WebPage->caption);
    EXPECT_EQ("E-mail:  info@hollowmere.example", about.WebMail->caption);
  }
}

// The steps are one continuous story on one form. Each row expects the state left by the rows
// before it plus its own event, so rows cannot be reordered or dropped alone. Colour and underline
// change separately: a move sets the underline, a press sets only the colour, and a release clears
// both. That is why a press straight after leaving the links is red without underline, while a
// press on a hovered link is red with it.
TEST_F(AboutFormTest, LinksFollowTheMouse) {
  frmAbout about;
  about.Show();
  Control* web = about.WebPage;
  Control* mail = about.WebMail;
  enum Event { kMove, kDown, kUp, kClick };
  // Where: a link, another control of the box, or null for its background.
  struct Step {
    const char* name;
    Event event;
    Control* where;
    uint32_t webColor;
    bool webUnderline;
    uint32_t mailColor;
    bool mailUnderline;
  } steps[] = {
      {"over WebPage", kMove, web, kLinkBlue, true, kLinkBlue, false},
      {"straight on to WebMail", kMove, mail, kLinkBlue, false, kLinkBlue, true},
      {"onto the button", kMove, about.cmdOK, kLinkBlue, false, kLinkBlue, false},
      {"back over WebPage", kMove, web, kLinkBlue, true, kLinkBlue, false},
      {"onto the background", kMove, nullptr, kLinkBlue, false, kLinkBlue, false},
      {"over WebMail", kMove, mail, kLinkBlue, false, kLinkBlue, true},
      {"onto AppName", kMove, about.AppName, kLinkBlue, false, kLinkBlue, false},
      {"over WebMail again", kMove, mail, kLinkBlue, false, kLinkBlue, true},
      {"onto AppCopy", kMove, about.AppCopy, kLinkBlue, false, kLinkBlue, false},
      {"pressed on WebPage", kDown, web, kLinkRed, false, kLinkBlue, false},
      {"moving while pressed keeps the red", kMove, web, kLinkRed, true, kLinkBlue, false},
      {"released on WebPage", kUp, web, kLinkBlue, false, kLinkBlue, false},
      {"clicked: stays plain", kClick, web, kLinkBlue, false, kLinkBlue, false},
      {"over WebMail", kMove, mail, kLinkBlue, false, kLinkBlue, true},
      {"pressed on WebMail", kDown, mail, kLinkBlue, false, kLinkRed, true},
      {"released on WebMail", kUp, mail, kLinkBlue, false, kLinkBlue, false},
      {"clicked", kClick, mail, kLinkBlue, false, kLinkBlue, false},
      {"pressed on WebMail, moved to WebPage", kDown, mail, kLinkBlue, false, kLinkRed, false},
      {"the other link turns blue", kMove, web, kLinkBlue, true, kLinkBlue, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    switch (s.event) {
      case kMove:
        if (s.where == nullptr) {
          // No control receives a move over the background, so the form's own handler is called
          // directly. This is how a link learns that the mouse has left it.
          about.MouseMove(0, 0, 2000, 1500);
        } else {
          s.where->RaiseMouse(s.where->MouseMove, 0, 0, 20, 20);
        }
        break;
      case kDown:
        s.where->RaiseMouse(s.where->MouseDown, 1, 0, 20, 20);
        break;
      case kUp:
        s.where->RaiseMouse(s.where->MouseUp, 1, 0, 20, 20);
        break;
      case kClick:
        // Press, release and click are raised separately, so each row shows the effect of one
        // event alone.
        s.where->RaiseClick();
        break;
    }
    EXPECT_EQ(s.webColor, web->foreColor);
    EXPECT_EQ(s.webUnderline, web->font.underline);
    EXPECT_EQ(s.mailColor, mail->foreColor);
    EXPECT_EQ(s.mailUnderline, mail->font.underline);
  }
  // Three presses, two releases and two clicks were raised, but exactly two openings are expected,
  // in the order of the clicks. A link that opened on press or release would add entries here.
  std::vector<string> opened;
  for (const ShellOpening& opening : ShellOpenings()) {
    EXPECT_EQ("frmAbout", opening.owner);
    opened.push_back(opening.target);
  }
  EXPECT_EQ((std::vector<string>{"http://www.hollowmere.example/", "mailto:info@hollowmere.example"}),
            opened);
}

TEST_F(AboutFormTest, RepeatedMovesChangeNothingMore) {
  frmAbout about;
  about.Show();
  // Five moves at different points of one link: the first underlines it, which is the single font
  // change, and the other four find it underlined already. The colour is blue from the start and
  // must not be set again, so its count stays 0.
  for (int i = 0; i < 5; ++i) about.WebPage->RaiseMouse(about.WebPage->MouseMove, 0, 0, i, i);
  EXPECT_EQ(1, HostChangeCount(*about.WebPage, kPropFont));
  EXPECT_EQ(0, HostChangeCount(*about.WebPage, kPropColors));
}

TEST_F(AboutFormTest, OkAndTheCloseBoxUnloadIt) {
  // Each round makes its own form, because the first way of closing has already unloaded the form
  // it was tried on.
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "OK");
    frmAbout about;
    about.Show();
    if (closeBox) {
      EXPECT_TRUE(about.Close());
    } else {
      about.cmdOK->RaiseClick();
    }
    // Hiding the window would pass the second check alone; this one demands that the form is
    // really unloaded.
    EXPECT_FALSE(about.IsLoaded());
    EXPECT_FALSE(about.IsVisible());
  }
}

}  // namespace
