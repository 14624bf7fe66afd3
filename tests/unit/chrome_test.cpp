// chrome_test.cpp: the wizard window's chrome: the small icon's size, the web and mail links, the brand button.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "forms/resource_ids.h"
#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "host/posix/posix_shell.h"
#include "host/shell_open.h"
#include "settings/setup_settings.h"
#include "platform/posix/posix_world.h"
#include "registry/registry_ops.h"
#include "support/test_world.h"
#include "forms/about_form.h"
#include "ui/link_label.h"
#include "ui/small_icon.h"

using std::string;

namespace {

// The trailing backslash lets a test append a value's name directly, while SetUp hands the string
// as it stands to CreateRegValue before any value is touched.
const char kMetricsKey[] = "HKEY_USERS\\.Default\\Control Panel\\Desktop\\WindowMetrics\\";

// ---- The small icon ----

TEST(SmallIconPixels, FromTheCaptionMetric) {
  // The expected sizes follow one rule: take the metric without its sign, divide by the twips per
  // pixel, subtract 2, round a half to the even number and keep the result within 0 to 32767. So
  // -330 at 15 gives 22 - 2 = 20, -270 at 12 gives 22.5 - 2 = 20.5 and so 20, and -15 at 15 gives
  // 1 - 2 = -1 and so 0. A missing or unreadable metric counts as -270, which gives 18 - 2 = 16.
  struct Case {
    const char* name;
    RegValue metric;
    // A twip is 1/1440 inch, so 96 dpi means 15 twips per pixel and 120 dpi means 12. Zero and NaN
    // count as 15, so -330 still gives 20 there.
    double twipsPerPixel;
    int pixels;
  } cases[] = {
      {"no value: -270 at 96 dpi", RegValue(), 15, 16},
      {"-330 at 96 dpi", RegValue("-330"), 15, 20},
      {"stored as a number", RegValue(-330), 15, 20},
      {"positive counts by its size", RegValue("330"), 15, 20},
      {"blanks around the number", RegValue(" -330 "), 15, 20},
      {"a fraction", RegValue("-277.5"), 15, 16},  // 16.5 -> 16
      {"120 dpi: 20.5 goes to the even 20", RegValue("-270"), 12, 20},
      {"a half going up to the even one", RegValue("-322.5"), 15, 20},  // 19.5 -> 20
      {"no number", RegValue("wide"), 15, 16},
      {"a number with more after it", RegValue("-330px"), 15, 16},
      {"only a sign", RegValue("-"), 15, 16},
      {"smaller than the border", RegValue("-15"), 15, 0},
      {"huge", RegValue("-99999999999999999999999999"), 15, 32767},
      {"density not positive counts as 15", RegValue("-330"), 0, 20},
      {"density not a number", RegValue("-330"), std::nan(""), 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.pixels, SmallIconPixels(c.metric, c.twipsPerPixel));
  }
}

// Holds a form that is never shown and a registry without the two caption values, so a test starts
// from the default metric and stores just the values it is about.
class SmallIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    CreateRegValue(kMetricsKey);
    DeleteRegValue(string(kMetricsKey) + "CaptionWidth");
    DeleteRegValue(string(kMetricsKey) + "CaptionHeight");
  }
  void TearDown() override {
    // The values lie in a registry key outside the fixture, so they are removed again here:
    // ChromeTest expects a 16 pixel icon, and a leftover -330 would make it 20.
    DeleteRegValue(string(kMetricsKey) + "CaptionWidth");
    DeleteRegValue(string(kMetricsKey) + "CaptionHeight");
    ResetPosixHost();
  }
  Form window_{"Window"};
};

TEST_F(SmallIconTest, DefaultsGiveSixteenBySixteen) {
  SetSmallIcon(window_, IconNumbered(IDI_MAIN));
  EXPECT_EQ(1, window_.smallIcon.number);
  EXPECT_EQ("", window_.smallIcon.name);
  EXPECT_EQ(16, window_.smallIcon.width);
  EXPECT_EQ(16, window_.smallIcon.height);
}

// The two axes get different metrics and densities so that a mix-up shows: the width is 330 / 15 -
// 2 = 20 and the height 450 / 10 - 2 = 43, while swapped densities would give 31 and 28.
TEST_F(SmallIconTest, EachSideFromItsOwnMetricAndDensity) {
  SetRegValue(string(kMetricsKey) + "CaptionWidth", "-330");
  SetRegValue(string(kMetricsKey) + "CaptionHeight", "-450");
  SetHostScreen(1024, 768, 15, 10);
  SetSmallIcon(window_, IconNamed("APPICON"));
  EXPECT_EQ("APPICON", window_.smallIcon.name);
  EXPECT_EQ(20, window_.smallIcon.width);
  EXPECT_EQ(43, window_.smallIcon.height);
}

TEST_F(SmallIconTest, AnotherKindOfArgumentLeavesTheIconAsItWas) {
  SetSmallIcon(window_, IconNumbered(IDI_MAIN));
  // With this metric a fresh measurement would give 20, so the 16 below shows that the call with
  // an empty IconArgument did not measure again.
  SetRegValue(string(kMetricsKey) + "CaptionWidth", "-330");
  SetSmallIcon(window_, IconArgument());
  EXPECT_EQ(1, window_.smallIcon.number);
  EXPECT_EQ(16, window_.smallIcon.width);
}

// ---- What the links may open ----

TEST(LinkTargets, WebAddresses) {
  // WebLinkTarget takes http and https in upper or lower case and keeps the scheme as written; the
  // other rows give an empty string. Characters that cannot stand in an address are escaped byte
  // by byte, so \xE9 becomes %E9. A % already there is kept, since escaping it again would turn
  // %20 into %2520.
  struct Case {
    const char* address;
    const char* target;  // "" refused
  } cases[] = {
      {"http://www.brightwater.example/", "http://www.brightwater.example/"},
      {"HTTPS://host.example/a?b=c&d=%20e#f", "HTTPS://host.example/a?b=c&d=%20e#f"},
      {"http://host.example/a b\"c<d>", "http://host.example/a%20b%22c%3Cd%3E"},
      {"http://host.example/\r\n\x01\xE9", "http://host.example/%0D%0A%01%E9"},
      {"www.brightwater.example", ""},
      {"file:///C:/Windows/system32/calc.exe", ""},
      {"C:\\Windows\\system32\\calc.exe", ""},
      {"mailto:someone@example", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(c.target, WebLinkTarget(c.address));
  }
}

TEST(LinkTargets, MailContacts) {
  // MailLinkTarget puts the whole contact, name and angle brackets included, behind mailto: as the
  // recipient. Unlike in a web address, ? and & are escaped, because the recipient would otherwise
  // end at the ? and the rest would count as fields such as cc or body. An empty contact gives an
  // empty target, not a bare mailto:.
  struct Case {
    const char* contact;
    const char* target;
  } cases[] = {
      {"Brightwater Support <support@brightwater.example>",
       "mailto:Brightwater%20Support%20%3Csupport@brightwater.example%3E"},
      {"info@hollowmere.example", "mailto:info@hollowmere.example"},
      {"a@b.example?cc=evil@x.example&body=hi", "mailto:a@b.example%3Fcc=evil@x.example%26body=hi"},
      {"\"Quote\" <q@x.example>", "mailto:%22Quote%22%20%3Cq@x.example%3E"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contact);
    EXPECT_EQ(c.target, MailLinkTarget(c.contact));
  }
  // The explicit length of 5 keeps the zero byte in the string; a const char* as in the table
  // would end after the a.
  EXPECT_EQ("mailto:a%00b@x", MailLinkTarget(string("a\0b@x", 5)));
}

TEST(LinkTargets, TheShellIsHandedOnlyWebAndMailAddresses) {
  ResetPosixHost();
  // ShellOpen judges a finished target and escapes nothing: a blank, a quote, a zero byte or a
  // byte above ASCII makes it refuse, so a caption has to go through WebLinkTarget or
  // MailLinkTarget first. The scheme is matched without regard to case and needs something after
  // it.
  struct Case {
    string target;
    bool opened;
  } cases[] = {
      {"http://host.example/", true},
      {"https://host.example/", true},
      {"MailTo:a@b.example", true},
      {"http://", false},
      {"mailto:", false},
      {"http://host.example/ -flag", false},
      {"http://host.example/\"", false},
      {"mailto:a@b.example'", false},
      {string("http://host.example/\0x", 21), false},
      {"http://host.example/\xE9", false},
      {"calc.exe", false},
      {"\\\\server\\share\\run.exe", false},
      {"ftp://host.example/", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  std::vector<string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(c.opened, ShellOpen(nullptr, c.target));
    if (c.opened) expected.push_back(c.target);
  }
  std::vector<string> opened;
  for (const ShellOpening& opening : ShellOpenings()) opened.push_back(opening.target);
  // Comparing the host's record as well as the return values catches a target that was reported as
  // refused but handed over all the same.
  EXPECT_EQ(expected, opened);
  ResetPosixHost();
}

// ---- The wizard window's links and brand button ----

const char* const kBranding[] = {"", "Brightwater Software", "Brightwater's Harbour",
                                 "http://www.brightwater.example/", "E-mail:",
                                 "Brightwater Support <support@brightwater.example>"};

// Gives each test a newly built and shown wizard window with known branding. The resource strings
// are set before the window is built, since its captions are checked against them. SetupSettings
// is global, so it is saved before the test key replaces its registry root and put back at the
// end.
class ChromeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    // Resource ids begin at 1, so an id serves directly as the index and the entry at 0 stays
    // unused.
    for (int id = 1; id <= 5; ++id) SetWorldResourceString(id, kBranding[id]);
    window_ = std::make_unique<SetupMain>();
    window_->Show();
  }
  void TearDown() override {
    // A modal form that no script was waiting for, or a script that no form used up, fails the
    // test here even if its own checks passed.
    EXPECT_TRUE(UnexpectedModalForms().empty());
    EXPECT_EQ(0, PendingModalScripts());
    window_.reset();
    ResetPosixHost();
    for (int id = 1; id <= 5; ++id) SetWorldResourceString(id, "");
    SetupSettings = saved_;
  }
  // Returns the opened targets in order and checks on the way that the wizard window was named as
  // the owner.
  std::vector<string> Opened() {
    std::vector<string> targets;
    for (const ShellOpening& opening : ShellOpenings()) {
      EXPECT_EQ("SetupMain", opening.owner);
      targets.push_back(opening.target);
    }
    return targets;
  }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> window_;
};

TEST_F(ChromeTest, LinksAsDesigned) {
  SetupMain& w = *window_;
  struct Place {
    Control* label;
    int left, top, width, height;
    const char* caption;
  } places[] = {
      {w.WebLinkTitle, 270, 3240, 4530, 195, kBranding[2]},
      {w.WebLink, 270, 3480, 4530, 195, kBranding[3]},
      {w.MailLinkTitle, 270, 3960, 4530, 195, kBranding[4]},
      {w.MailLink, 270, 4200, 4530, 195, kBranding[5]},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.label->name);
    EXPECT_EQ(w.SetupStep[0], p.label->parent);
    EXPECT_EQ(p.left, p.label->left);
    EXPECT_EQ(p.top, p.label->top);
    EXPECT_EQ(p.width, p.label->width);
    EXPECT_EQ(p.height, p.label->height);
    // The label sizes itself, yet the width checked above is the designed 4530, so the caption
    // must not have changed it by this point.
    EXPECT_TRUE(p.label->autoSize);
    EXPECT_EQ(p.caption, p.label->caption);
  }
  EXPECT_EQ(0x000000u, w.WebLinkTitle->foreColor);
  for (Control* link : {w.WebLink, w.MailLink}) {
    SCOPED_TRACE(link->name);
    EXPECT_EQ(kLinkBlue, link->foreColor);
    EXPECT_EQ("Tahoma", link->font.name);
    // 8.25 is exact in binary floating point, so EXPECT_EQ needs no tolerance.
    EXPECT_EQ(8.25, link->font.size);
    EXPECT_TRUE(link->font.underline);
  }
  EXPECT_EQ(16, w.smallIcon.width);
  EXPECT_EQ(IDI_MAIN, w.smallIcon.number);
}

TEST_F(ChromeTest, LinksRedWhilePressedAndOpenedWhenClicked) {
  SetupMain& w = *window_;
  for (Control* link : {w.WebLink, w.MailLink}) {
    SCOPED_TRACE(link->name);
    // Counted anew for each link, because in the second round the first link's opening is already
    // on record.
    size_t before = ShellOpenings().size();
    link->RaiseMouse(link->MouseDown, 1, 0, 30, 30);
    EXPECT_EQ(kLinkRed, link->foreColor);
    EXPECT_TRUE(link->font.underline);
    link->RaiseMouse(link->MouseUp, 1, 0, 30, 30);
    EXPECT_EQ(kLinkBlue, link->foreColor);
    EXPECT_TRUE(link->font.underline);
    EXPECT_EQ(before, ShellOpenings().size());  // only the click opens
    link->RaiseClick();
  }
  // The web address comes first because the loop clicks that link first. The inner parentheses
  // keep the preprocessor from splitting the braced list at its comma.
  EXPECT_EQ((std::vector<string>{
                "http://www.brightwater.example/",
                "mailto:Brightwater%20Support%20%3Csupport@brightwater.example%3E"}),
            Opened());
}

TEST_F(ChromeTest, ALinkCaptionThatIsNoAddressOpensNothing) {
  SetupMain& w = *window_;
  // The click goes by the caption of that moment, so replacing it after the window is built is
  // enough to try a refused target.
  w.WebLink->SetCaption("C:\\Windows\\system32\\calc.exe");
  w.WebLink->RaiseClick();
  w.MailLink->SetCaption("");
  w.MailLink->RaiseClick();
  EXPECT_TRUE(Opened().empty());
}

TEST_F(ChromeTest, BrandButtonShowsItsPressAndOpensTheAboutBox) {
  SetupMain& w = *window_;
  EXPECT_TRUE(w.HMButton->stretch);
  EXPECT_EQ(IDB_HMBUTTON_UP, w.HMButton->pictureId);
  w.HMButton->RaiseMouse(w.HMButton->MouseDown, 1, 0, 100, 100);
  EXPECT_EQ(IDB_HMBUTTON_DOWN, w.HMButton->pictureId);
  w.HMButton->RaiseMouse(w.HMButton->MouseUp, 1, 0, 100, 100);
  EXPECT_EQ(IDB_HMBUTTON_UP, w.HMButton->pictureId);

  // Twice: each showing is a new box from its design, and the wizard waits for each.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    bool shown = false;
    // The script must be queued before the click, because RaiseClick returns only once the modal
    // box is closed. It is used up within this round, so it may capture shown by reference.
    PushModalScript([&](Form& form) {
      frmAbout* about = dynamic_cast<frmAbout*>(&form);
      // ASSERT_NE leaves the lambda and not the test. With a wrong form shown stays false, and the
      // check after the click reports it.
      ASSERT_NE(nullptr, about);
      shown = true;
      EXPECT_EQ("About DARovad...", about->caption);
      EXPECT_EQ(kLinkBlue, about->WebPage->foreColor);
      EXPECT_FALSE(about->WebPage->font.underline);
      // The link is hovered over and pressed but never released, so a box kept from the first
      // round would give itself away in the colour and underline checks of the second.
      about->WebPage->RaiseMouse(about->WebPage->MouseMove, 0, 0, 10, 10);
      about->WebPage->RaiseMouse(about->WebPage->MouseDown, 1, 0, 10, 10);
      about->cmdOK->RaiseClick();
      // The click unloads the box, but the object has to live until the script returns, as it is
      // still read here.
      EXPECT_FALSE(about->IsLoaded());
    });
    w.HMButton->RaiseClick();
    EXPECT_TRUE(shown);
    EXPECT_EQ(0, PendingModalScripts());
  }
}

}  // namespace
