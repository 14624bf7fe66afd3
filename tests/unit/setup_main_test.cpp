// setup_main_test.cpp: the wizard window: layout after load, page navigation, the close check and the option boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/resource_ids.h"
#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/posix/posix_world.h"
#include "registry/registry_ops.h"
#include "support/test_world.h"

using std::string;

namespace {

// Drives the wizard window on a simulated host and checks its layout, page changes, cancel
// question and option boxes. The fixture resets the host and gives the settings a registry key and
// texts of their own; its Open methods then bring a window to the welcome or the ready page. Tests
// raise clicks or advance a virtual clock and compare the window with State rows through
// ExpectState. Answers to message boxes are queued before the click that asks, and TearDown fails
// when a box was unexpected or never shown. Positions count 15 units to a pixel.
const char* const kCancelQuestion = "Are you sure you want to cancel installation?";
const int kCancelStyle = kBoxYesNo | kBoxIconQuestion | kBoxDefault2;

// The demo publisher's texts, ids 1 to 5.
const char* const kBranding[] = {"", "Brightwater Software", "Brightwater's Harbour",
                                 "http://www.brightwater.example/", "E-mail:",
                                 "Brightwater Support <support@brightwater.example>"};

// A shown SetupMain on a fresh host, with the demo branding and no remembered folder.
class SetupMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    // Copied before the next lines change the settings.
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    SetupSettings.DefaultFolderName = "Brightwater Software";
    // The texts must be in place before Open(), as loading the window puts them into its captions.
    // Entry 0 of the table is unused, so that index and id agree.
    for (int id = 1; id <= 5; ++id) SetWorldResourceString(id, kBranding[id]);
  }
  void TearDown() override {
    // Both lists are read before the host is reset below, which starts the record of boxes anew.
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
    EXPECT_TRUE(PendingMessageBoxes().empty());
    // The window goes first, while its host and settings are still the ones it was opened with.
    window_.reset();
    ResetPosixHost();
    for (int id = 1; id <= 5; ++id) SetWorldResourceString(id, "");
    SetupSettings = saved_;
  }

  SetupMain& Open() {
    // The new window is built before the old one is destroyed, so two exist for a moment. A
    // reference from an earlier Open() is dead afterwards.
    window_ = std::make_unique<SetupMain>();
    window_->Show();
    return *window_;
  }
  // The catalogue already on disk, listing nothing: Next on the welcome page
  // fetches nothing and leaves the list to the test.
  SetupMain& OpenWithCatalogue() {
    SetupMain& w = Open();
    // The path is empty after load and has to be set before Next is clicked.
    w.CataloguePath = FreshTestFolder() + "programlist.ini";
    const string catalogue = "[Main]\r\nCount=0\r\n";
    // The owner is destroyed on return, so the file is closed before the test's first click reads
    // it.
    FileOwner file(OpenFileHandle(w.CataloguePath, kCreateTruncated, kShareReadWrite));
    EXPECT_TRUE(WriteFileAt(file.get(), 0, catalogue.data(), static_cast<int32_t>(catalogue.size())));
    return w;
  }
  // Welcome, then the selection page with one program selected, then the ready page.
  SetupMain& OpenReady() {
    SetupMain& w = OpenWithCatalogue();
    // The order matters: the first click enters the selection page, the program is then added and
    // selected, and only with a selection does the second click go on instead of showing a
    // message.
    w.cmdNext->RaiseClick();
    w.ProgramList->AddItem("Demo Program");
    w.ProgramList->SetSelected(0, true);
    w.cmdNext->RaiseClick();
    return w;
  }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> window_;
};

// What the state table says about the window in one state.
struct State {
  const char* name;
  // Differs from pageShown on the final and canceled pages: page 3 is shown while CurrentPage
  // keeps the page the user left.
  int currentPage;
  int pageShown;
  // The enabled flags of Back and Next are compared only while the button is visible.
  bool backVisible, backEnabled;
  bool nextVisible, nextEnabled;
  // Null leaves the caption unchecked.
  const char* nextCaption;
  const char* cancelCaption;
  bool cancelEnabled;
  const char* defaultButton;
};

const State kWelcome = {"welcome", 0, 0, true, false, true, true, "&Next >", "Cancel", true, "cmdNext"};
const State kSelection = {"selection", 1, 1, true, true, true, true, "&Next >", "Cancel", true, "cmdNext"};
const State kReady = {"ready", 2, 2, true, true, true, true, "&Finish", "Cancel", true, "cmdNext"};
const State kFinal = {"final", 2, 3, false, false, false, false, nullptr, "&Close", true, "cmdCancel"};

// CurrentPage and the hidden Next button's caption stay as they were when the user canceled: 2 and
// "&Finish" from the ready page, 0 and "&Next >" from the welcome page.
State Canceled(int currentPage, const char* nextCaption) {
  return {"canceled", currentPage, 3, false, false, false, false, nextCaption, "&Close", true,
          "cmdCancel"};
}

void ExpectState(const SetupMain& w, const State& s) {
  SCOPED_TRACE(s.name);
  EXPECT_EQ(s.currentPage, w.CurrentPage);
  // Goes through all four pages, so a page left showing beneath the right one fails too.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(i == s.pageShown, w.SetupStep[i]->IsShown()) << "page " << i;
  EXPECT_EQ(s.backVisible, w.cmdBack->visible);
  if (s.backVisible) EXPECT_EQ(s.backEnabled, w.cmdBack->enabled);
  EXPECT_EQ(s.nextVisible, w.cmdNext->visible);
  if (s.nextVisible) EXPECT_EQ(s.nextEnabled, w.cmdNext->enabled);
  if (s.nextCaption) EXPECT_EQ(s.nextCaption, w.cmdNext->caption);
  EXPECT_EQ(s.cancelCaption, w.cmdCancel->caption);
  EXPECT_TRUE(w.cmdCancel->visible);
  EXPECT_EQ(s.cancelEnabled, w.cmdCancel->enabled);
  // ASSERT leaves the function here, since the next line reads through the pointer.
  ASSERT_NE(nullptr, w.DefaultButton());
  EXPECT_EQ(s.defaultButton, w.DefaultButton()->name);
  // Esc belongs to the same button in every state, also when its caption is "&Close".
  EXPECT_EQ(w.cmdCancel, w.CancelButton());
}

// ---- Layout after load ----

TEST_F(SetupMainTest, WindowPlacesAsDesigned) {
  // 800 by 600 pixels at 15 units each make 12000 by 9000, so the centred window lies at 2265,
  // 1830.
  SetHostScreen(800, 600, 15, 15);
  SetupMain& w = Open();
  EXPECT_EQ(7470, w.width);
  EXPECT_EQ(5340, w.height);
  EXPECT_EQ((12000 - 7470) / 2, w.left);
  EXPECT_EQ((9000 - 5340) / 2, w.top);
  EXPECT_EQ(kBorderFixedSingle, w.border);
  EXPECT_FALSE(w.maxButton);
  EXPECT_EQ("Tahoma", w.font.name);
  EXPECT_EQ(8.25, w.font.size);
  EXPECT_EQ("Brightwater Software Setup", w.caption);

  // The four pages share one rectangle beside the picture, 2430 + 5040 = 7470, the full window
  // width. They cover each other, so only one may be shown at a time.
  struct Place {
    const char* name;
    const char* parent;  // "" for the form
    ControlKind kind;
    int left, top, width, height;
  } places[] = {
      {"Picture1", "", kPictureBox, 0, 0, 2430, 4695},
      {"LogoImage", "Picture1", kImage, 0, 0, 2430, 4695},
      {"SetupStep(0)", "", kPanel, 2430, 0, 5040, 4695},
      {"SetupStep(1)", "", kPanel, 2430, 0, 5040, 4695},
      {"SetupStep(2)", "", kPanel, 2430, 0, 5040, 4695},
      {"SetupStep(3)", "", kPanel, 2430, 0, 5040, 4695},
      {"Separator", "", kPictureBox, 0, 4695, 7470, 30},
      {"HMButton", "", kImage, 120, 4800, 2775, 495},
      {"cmdBack", "", kButton, 3090, 4860, 1290, 330},
      {"cmdNext", "", kButton, 4395, 4860, 1290, 330},
      {"cmdCancel", "", kButton, 5940, 4830, 1290, 330},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    Control* c = w.Find(p.name);
    // Ends the test when a name is missing, since the pointer is used right below.
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(p.kind, c->kind);
    EXPECT_EQ(string(p.parent), c->parent ? c->parent->name : "");
    EXPECT_EQ(p.left, c->left);
    EXPECT_EQ(p.top, c->top);
    EXPECT_EQ(p.width, c->width);
    EXPECT_EQ(p.height, c->height);
  }
  EXPECT_EQ(0x000000u, w.Picture1->backColor);
  EXPECT_TRUE(w.LogoImage->stretch);
  EXPECT_EQ(IDB_LOGO, w.LogoImage->pictureId);
  EXPECT_EQ(0xE0E0E0u, w.DescBack->backColor);
  // The description panel lies over the logo and starts hidden.
  EXPECT_FALSE(w.DescBack->visible);
  EXPECT_TRUE(w.FileDesc->wordWrap);
  EXPECT_EQ(w.DescBack, w.FileDesc->parent);
  EXPECT_EQ(w.Picture1, w.DescBack->parent);
  for (Control* page : w.SetupStep) EXPECT_EQ(0xF7F7F7u, page->backColor);
}

TEST_F(SetupMainTest, ControlsWithCaptionsAndStatesAfterLoad) {
  SetupMain& w = Open();
  struct Expect {
    const char* name;
    const char* parent;
    ControlKind kind;
    const char* caption;
    bool visible, enabled;
    int value;
  } controls[] = {
      {"Label1", "SetupStep(0)", kLabel, "Welcome to the Brightwater Software Setup wizard", true, true, 0},
      {"Label6", "SetupStep(0)", kLabel, "Click \"Next\" to start.", true, true, 0},
      {"DownloadOnly", "SetupStep(0)", kCheckBox, "&Download only, do not install", true, true, 0},
      {"OfflineInstall", "SetupStep(0)", kCheckBox, "O&ffline installation", true, true, 0},
      {"UseProxy", "SetupStep(0)", kCheckBox, "Use a pro&xy server", true, true, 0},
      {"Label9", "SetupStep(0)", kLabel, "Address:", false, true, 0},
      {"ProxyHost", "SetupStep(0)", kTextBox, "", false, true, 0},
      {"Label10", "SetupStep(0)", kLabel, "Port:", false, true, 0},
      {"ProxyPort", "SetupStep(0)", kTextBox, "", false, true, 0},
      {"WebLinkTitle", "SetupStep(0)", kLabel, "Brightwater's Harbour", true, true, 0},
      {"WebLink", "SetupStep(0)", kLabel, "http://www.brightwater.example/", true, true, 0},
      {"MailLinkTitle", "SetupStep(0)", kLabel, "E-mail:", true, true, 0},
      {"MailLink", "SetupStep(0)", kLabel, "Brightwater Support <support@brightwater.example>", true, true, 0},
      {"Label8", "SetupStep(1)", kLabel, "Select installation options", true, true, 0},
      {"Label7", "SetupStep(1)", kLabel,
       "Select the programs you wish to install or update by highlighting the programs' names.  "
       "Select the folder in which you wish to have them installed, then click \"Next\" to continue.",
       true, true, 0},
      {"ProgramList", "SetupStep(1)", kListBox, "", true, true, 0},
      {"Frame1", "SetupStep(1)", kFrame, "Install to folder", true, true, 0},
      {"InstallPath", "Frame1", kLabel, "C:\\Program Files\\Brightwater Software\\", true, true, 0},
      {"cmdBrowse", "Frame1", kButton, "Bro&wse...", true, true, 0},
      {"Label2", "SetupStep(2)", kLabel, "Download program files", true, true, 0},
      {"Label5", "SetupStep(2)", kLabel,
       "Click \"Finish\" to start downloading and installing the selected programs.", true, true, 0},
      {"AddIcons", "SetupStep(2)", kCheckBox, "Add &program group and icons to Start menu", true, true, 1},
      {"NoVersionCheck", "SetupStep(2)", kCheckBox,
       "&Download runtime files even if up-to-date versions are already installed", true, true, 0},
      {"Label3", "SetupStep(2)", kLabel, "", true, true, 0},
      {"ProgressFile", "SetupStep(2)", kPictureBox, "", false, true, 0},
      {"FileFigures", "SetupStep(2)", kLabel, "", true, true, 0},
      {"Label4", "SetupStep(2)", kLabel, "", true, true, 0},
      {"ProgressTotal", "SetupStep(2)", kPictureBox, "", false, true, 0},
      {"FinalTitle", "SetupStep(3)", kLabel, "Installation complete", true, true, 0},
      {"FinalMessage", "SetupStep(3)", kLabel,
       "Installation of selected programs has been completed successfully.", true, true, 0},
      {"cmdBack", "", kButton, "< &Back", true, false, 0},
      {"cmdNext", "", kButton, "&Next >", true, true, 0},
      {"cmdCancel", "", kButton, "Cancel", true, true, 0},
      {"HMButton", "", kImage, "", true, true, 0},
      {"ProgressBack", "", kImage, "", false, true, 0},
      {"ProgressFill", "", kImage, "", false, true, 0},
      {"HMButtonUp", "", kImage, "", false, true, 0},
      {"HMButtonDown", "", kImage, "", false, true, 0},
      {"DelayEnd", "", kTimer, "", true, false, 0},
      {"SetTimeOut", "", kTimer, "", true, false, 0},
  };
  for (const Expect& e : controls) {
    SCOPED_TRACE(e.name);
    Control* c = w.Find(e.name);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(string(e.parent), c->parent ? c->parent->name : "");
    EXPECT_EQ(e.kind, c->kind);
    EXPECT_EQ(e.caption, c->caption);
    EXPECT_EQ(e.visible, c->visible);
    EXPECT_EQ(e.enabled, c->enabled);
    EXPECT_EQ(e.value, c->value);
  }
  EXPECT_TRUE(w.ProgramList->multiSelect);
  EXPECT_TRUE(w.ProgramList->items.empty());
  EXPECT_TRUE(w.Label3->wordWrap);

  for (Control* title : {w.Label1, w.Label8, w.Label2, w.FinalTitle}) {
    SCOPED_TRACE(title->name);
    EXPECT_EQ("Verdana", title->font.name);
    EXPECT_EQ(12.75, title->font.size);
    EXPECT_TRUE(title->font.bold);
  }
  for (Control* text : {w.Label6, w.Label7, w.InstallPath, w.cmdNext}) EXPECT_EQ("Tahoma", text->font.name);
  // Every page has its line under the title.
  Control* titles[] = {w.Label1, w.Label8, w.Label2, w.FinalTitle};
  for (int i = 0; i < 4; ++i) {
    Control* line = w.Find("TitleLine(" + std::to_string(i) + ")");
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(w.SetupStep[i], line->parent);
    EXPECT_GE(line->top, titles[i]->top + titles[i]->height);
    EXPECT_LE(line->height, 30);
  }

  struct Picture {
    Control* holder;
    int id;
  } pictures[] = {{w.ProgressBack, IDB_PROGRESS_BACK}, {w.ProgressFill, IDB_PROGRESS_FILL},
                  {w.HMButtonUp, IDB_HMBUTTON_UP},     {w.HMButtonDown, IDB_HMBUTTON_DOWN},
                  {w.HMButton, IDB_HMBUTTON_UP},       {w.LogoImage, IDB_LOGO}};
  for (const Picture& p : pictures) EXPECT_EQ(p.id, p.holder->pictureId) << p.holder->name;

  EXPECT_EQ(1500, w.DelayEnd->interval);
  EXPECT_EQ(1000, w.SetTimeOut->interval);
  EXPECT_TRUE(w.cmdNext->isDefault);
  EXPECT_TRUE(w.cmdCancel->isCancel);
  EXPECT_EQ(0, w.CurrentPage);
  EXPECT_EQ("", w.CataloguePath);
  EXPECT_FALSE(w.SetupCanceled);
}

TEST_F(SetupMainTest, LoadSetsUpBothProgressBarsHidden) {
  SetupMain& w = Open();
  struct Bar {
    const ProgressBar& bar;
    Control* box;
  } bars[] = {{w.FileBar, w.ProgressFile}, {w.TotalBar, w.ProgressTotal}};
  for (const Bar& b : bars) {
    SCOPED_TRACE(b.box->name);
    EXPECT_EQ(b.box, b.bar.Display());
    // Both bars share the same two hidden images.
    EXPECT_EQ(w.ProgressBack, b.bar.BackPicture());
    EXPECT_EQ(w.ProgressFill, b.bar.Picture());
    EXPECT_TRUE(b.bar.Text3d());
    EXPECT_TRUE(b.bar.ShowValue());
    EXPECT_EQ(0, b.bar.Value());
    EXPECT_EQ(0, b.bar.Border());
    EXPECT_EQ(0u, b.bar.BarColor());
    EXPECT_FALSE(b.bar.StretchWidth());
    EXPECT_FALSE(b.bar.StretchHeight());
    EXPECT_FALSE(b.box->visible);
  }
}

TEST_F(SetupMainTest, LoadResetsInstallSucceededAndShowsRememberedFolder) {
  // Set to false first, so that the true checked below can only come from loading the window.
  SetupSettings.InstallSucceeded = false;
  CreateRegValue(SetupSettings.MachineRegistryRoot);
  // Stored without a closing backslash; the caption must show one added.
  SetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath", RegValue("D:\\Apps\\Demo"));
  SetupMain& w = Open();
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  EXPECT_EQ("D:\\Apps\\Demo\\", w.InstallPath->caption);
  DeleteRegKey(SetupSettings.MachineRegistryRoot);
}

// Rough text measures for the layout's fonts at 96 dots per inch, generous on purpose.
struct TextMeasure {
  double pixelsPerChar;
  int lineHeightPixels;
};
const TextMeasure kTahoma = {6, 13};
const TextMeasure kVerdanaTitle = {10.5, 21};

// Lines a word-wrapped text takes in a width (line breaks and blank lines count).
int LinesNeeded(const string& text, int widthPixels, double pixelsPerChar) {
  int lines = 0;
  size_t start = 0;
  // The end itself is included, so a text that ends in a line break counts the empty line behind
  // it.
  while (start <= text.size()) {
    size_t end = text.find("\r\n", start);
    string paragraph = text.substr(start, end == string::npos ? string::npos : end - start);
    int perLine = static_cast<int>(widthPixels / pixelsPerChar);
    int used = 0;
    // Counted before any word is looked at, so a blank line takes up space too: "a\r\n\r\nb" needs
    // 3 lines.
    ++lines;
    size_t word = 0;
    while (word < paragraph.size()) {
      size_t space = paragraph.find(' ', word);
      int length = static_cast<int>((space == string::npos ? paragraph.size() : space) - word);
      // The 1 is the space before the word, needed only when the line already holds something.
      if (used > 0 && used + 1 + length > perLine) {
        ++lines;
        used = 0;
      }
      used += (used > 0 ? 1 : 0) + length;
      // A word of 25 characters at 10 per line goes from 25 to 15 to 5 and adds two lines, three
      // in all.
      while (used > perLine) {  // a word longer than the line is broken
        ++lines;
        used -= perLine;
      }
      word = space == string::npos ? paragraph.size() : space + 1;
    }
    if (end == string::npos) break;
    start = end + 2;
  }
  return lines;
}

// Gives the text as drawn: "O&ffline" becomes "Offline" and a doubled && leaves one. A single & at
// the very end is kept, as no character follows for it to mark.
string WithoutAccelerator(const string& caption) {
  string shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// Measures text only for labels, check boxes and buttons; other kinds pass unchecked. Wrapped text
// is limited by the control's height, other text must fit on one line.
void ExpectTextFits(const Control& c) {
  SCOPED_TRACE(c.name + ": " + c.caption);
  if (c.kind != kLabel && c.kind != kCheckBox && c.kind != kButton) return;
  const TextMeasure& m = c.font.name == "Verdana" ? kVerdanaTitle : kTahoma;
  // Dividing by 15 gives pixels, less 17 in a check box and 8 in a button that text cannot use. A
  // button 1290 units wide has 86 - 8 = 78 pixels, room for 13 Tahoma characters.
  int width = c.width / 15 - (c.kind == kCheckBox ? 17 : 0) - (c.kind == kButton ? 8 : 0);
  string text = WithoutAccelerator(c.caption);
  if (c.wordWrap) {
    EXPECT_LE(LinesNeeded(text, width, m.pixelsPerChar) * m.lineHeightPixels, c.height / 15);
  } else {
    EXPECT_LE(text.size() * m.pixelsPerChar, width);
    EXPECT_LE(m.lineHeightPixels, c.height / 15);
  }
}

// Page controls stay inside their container and do not cover each other, and
// their texts (the branded ones, the default folder, the canceled message) fit.
TEST_F(SetupMainTest, PageControlsFitWithoutOverlap) {
  SetupMain& w = Open();
  // Emptied so that the loop checks only this label's place; its longer text is measured after the
  // cancel below.
  w.FinalMessage->caption.clear();
  for (const auto& owned : w.Controls()) {
    const Control& c = *owned;
    const Control* parent = c.parent;
    // Controls directly on the form are skipped, since the pages there share one rectangle by
    // design.
    if (!parent) continue;
    SCOPED_TRACE(c.name);
    EXPECT_GE(c.left, 0);
    EXPECT_GE(c.top, 0);
    EXPECT_LE(c.left + c.width, parent->width);
    EXPECT_LE(c.top + c.height, parent->height);
    ExpectTextFits(c);
    if (parent->kind == kPictureBox) continue;  // the logo strip layers its panel over the logo
    for (const auto& other : w.Controls()) {
      // Positions are relative to the parent, so only controls with the same parent can be
      // compared.
      if (other.get() == &c || other->parent != parent) continue;
      // Two boxes are apart when one ends where the other begins, or before, in either direction;
      // touching edges are allowed. Hidden controls take part as well, because the proxy fields
      // appear later in the same place.
      bool apart = c.left + c.width <= other->left || other->left + other->width <= c.left ||
                   c.top + c.height <= other->top || other->top + other->height <= c.top;
      EXPECT_TRUE(apart) << "overlaps " << other->name;
    }
  }
  // The texts set later must fit as well.
  ExpectMessageBox(kCancelQuestion, kCancelStyle, kAnswerYes);
  // The queued Yes leads to the canceled page, which sets the three texts measured next.
  w.cmdCancel->RaiseClick();
  ExpectTextFits(*w.FinalTitle);
  ExpectTextFits(*w.FinalMessage);
  ExpectTextFits(*w.cmdCancel);
}

// ---- Navigation ----

TEST_F(SetupMainTest, WelcomeStateAfterLoad) { ExpectState(Open(), kWelcome); }

// Walks forward, back and forward again, so that captions and buttons changed on one page are
// shown to be put right on the next.
TEST_F(SetupMainTest, NextAndBackWalkThePages) {
  SetupMain& w = OpenWithCatalogue();
  w.cmdNext->RaiseClick();
  ExpectState(w, kSelection);
  EXPECT_EQ(w.cmdNext, w.Focused());

  w.ProgramList->AddItem("Demo Program");
  w.ProgramList->SetSelected(0, true);
  // Cleared to prove that moving on to the ready page sets it again.
  SetupSettings.InstallSucceeded = false;
  w.cmdNext->RaiseClick();
  ExpectState(w, kReady);
  EXPECT_TRUE(SetupSettings.InstallSucceeded);

  w.cmdBack->RaiseClick();  // "&Finish" turns back into "&Next >"
  ExpectState(w, kSelection);
  // Needs no new selection: going back must have kept the one made above, or a message box would
  // appear here.
  w.cmdNext->RaiseClick();
  ExpectState(w, kReady);
  w.cmdBack->RaiseClick();
  w.cmdBack->RaiseClick();
  ExpectState(w, kWelcome);
  EXPECT_EQ(w.cmdNext, w.Focused());
}

// The program is in the list but not selected. Next must ask for a choice, stay on the page and
// put the focus on the list.
TEST_F(SetupMainTest, NextWithNothingSelectedStaysInTheList) {
  SetupMain& w = OpenWithCatalogue();
  w.cmdNext->RaiseClick();
  w.ProgramList->AddItem("Demo Program");
  ExpectMessageBox("Select a program to install.", kBoxOk, kAnswerOk);
  w.cmdNext->RaiseClick();
  ExpectState(w, kSelection);
  EXPECT_EQ(w.ProgramList, w.Focused());
}

TEST_F(SetupMainTest, OtherCaptionsDoNotMove) {
  SetupMain& w = OpenReady();
  // Finish starts the install run, tested on its own.
  w.cmdNext->SetCaption("Working");
  // Next decides by its own caption. "Working" is neither "&Next >" nor "&Finish", so the click
  // must do nothing.
  w.cmdNext->RaiseClick();
  EXPECT_EQ(2, w.CurrentPage);
  EXPECT_TRUE(w.SetupStep[2]->IsShown());
}

TEST_F(SetupMainTest, DelayEndShowsTheFinalPage) {
  SetupMain& w = OpenReady();
  w.cmdBack->SetEnabled(false);
  w.cmdNext->SetEnabled(false);
  w.cmdCancel->SetEnabled(false);  // as the install run leaves them
  w.DelayEnd->SetEnabled(true);
  // One millisecond short of the 1500 interval nothing may change; the next one fires the timer.
  AdvanceVirtualClock(1499);
  EXPECT_TRUE(w.SetupStep[2]->IsShown());
  AdvanceVirtualClock(1);
  ExpectState(w, kFinal);
  // The timer must switch itself off, or it would fire again every 1500 milliseconds.
  EXPECT_FALSE(w.DelayEnd->enabled);
  EXPECT_EQ("Installation complete", w.FinalTitle->caption);
  EXPECT_FALSE(w.SetupCanceled);

  // Closing the final page ends the program without a question.
  EXPECT_TRUE(w.Close());
  EXPECT_TRUE(HostQuitRequested());
  // At this point the installation is over, so leaving needs no confirmation.
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

// ---- The close check ----

const char* const kCanceledMessage =
    "The wizard was interrupted before the selected programs could be completely installed.\r\n\r\n"
    "To resume installation at a later time, please run the installation again.\r\n\r\n\r\n"
    "Click \"Close\" to exit the Setup wizard.";

// Esc and the close box must lead to the same question, on the first page as well as on the last
// before the install run.
TEST_F(SetupMainTest, CloseAnsweredNoChangesNothing) {
  struct Case {
    const char* name;
    bool ready;
    bool byCloseBox;
  } cases[] = {{"welcome, Esc", false, false},
               {"welcome, close box", false, true},
               {"ready, Esc", true, false},
               {"ready, close box", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupMain& w = c.ready ? OpenReady() : Open();
    ExpectMessageBox(kCancelQuestion, kCancelStyle, kAnswerNo);
    if (c.byCloseBox) {
      // False means that the window refused to close.
      EXPECT_FALSE(w.Close());
    } else {
      w.CancelButton()->RaiseClick();
    }
    // Empty only if the question was really asked and took the queued answer.
    EXPECT_TRUE(PendingMessageBoxes().empty());
    ExpectState(w, c.ready ? kReady : kWelcome);
    EXPECT_FALSE(w.SetupCanceled);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(HostQuitRequested());
  }
}

TEST_F(SetupMainTest, ConfirmedCancelShowsCanceledPageThenCloses) {
  struct Case {
    const char* name;
    bool ready;
    bool byCloseBox;
    bool secondByCloseBox;
  } cases[] = {{"welcome, Esc twice", false, false, false},
               {"welcome, close box then Close", false, true, false},
               {"ready, Esc then close box", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends with the host asked to quit and one box on record, so both must be cleared
    // for the checks of the next.
    ResetPosixHost();
    SetupMain& w = c.ready ? OpenReady() : Open();
    ExpectMessageBox(kCancelQuestion, kCancelStyle, kAnswerYes);
    if (c.byCloseBox) {
      EXPECT_FALSE(w.Close());  // refused even when confirmed
    } else {
      w.CancelButton()->RaiseClick();
    }
    // The first confirmation does not close the window; it only switches to the canceled page and
    // sets SetupCanceled.
    ExpectState(w, c.ready ? Canceled(2, "&Finish") : Canceled(0, "&Next >"));
    EXPECT_TRUE(w.SetupCanceled);
    EXPECT_EQ("Setup canceled", w.FinalTitle->caption);
    EXPECT_EQ(kCanceledMessage, w.FinalMessage->caption);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(HostQuitRequested());

    // The second attempt closes without a question.
    if (c.secondByCloseBox) {
      EXPECT_TRUE(w.Close());
    } else {
      // The same button as before, now captioned "&Close".
      w.CancelButton()->RaiseClick();
    }
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(HostQuitRequested());
    // Still the one question from the first attempt; a second one would raise the count.
    EXPECT_EQ(1u, ShownMessageBoxes().size());
  }
}

// ---- Option boxes ----

TEST_F(SetupMainTest, OfflineAndDownloadOnlyExcludeEachOther) {
  SetupMain& w = Open();
  struct Pair {
    Control* box;
    Control* other;
  } pairs[] = {{w.OfflineInstall, w.DownloadOnly}, {w.DownloadOnly, w.OfflineInstall}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.box->name);
    // The other box is checked first, so checking this one has something to clear. The second pair
    // swaps the roles and starts with both boxes clear.
    p.other->SetValue(1);
    p.box->SetValue(1);
    EXPECT_EQ(0, p.other->value);
    EXPECT_FALSE(p.other->enabled);
    EXPECT_TRUE(p.box->enabled);
    p.box->SetValue(0);
    EXPECT_EQ(0, p.other->value);  // enabled again, not checked again
    EXPECT_TRUE(p.other->enabled);
  }
}

TEST_F(SetupMainTest, UseProxyShowsTheProxyFields) {
  SetupMain& w = Open();
  // The last 1 shows that the fields come back after they have been hidden once.
  for (int value : {1, 0, 1}) {
    w.UseProxy->SetValue(value);
    for (Control* field : {w.Label9, w.ProxyHost, w.Label10, w.ProxyPort})
      EXPECT_EQ(value == 1, field->IsShown()) << field->name << " at " << value;
  }
}

}  // namespace
