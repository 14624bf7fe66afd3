// form_host_test.cpp: the Win32 host under Wine: real windows for a form of every kind, model changes, events, keys, close check, timers, modal loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/win32/form_host_win32.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "support/test_world.h"
#include "ui/form.h"
#include "ui/form_host.h"

namespace {

// Drives the Win32 form host through real windows: a form with many kinds of control is shown, and
// each test acts on one side, model or window, and checks the other. KindsForm writes its
// controls' events to a log, which the fixture's Log hands out and empties, so a test compares
// exactly what happened since its last look. SetUp leaves the check box focused and the log empty,
// and many expected event lists start from that state. Later helpers answer a message box from a
// timer, run a modal dialog and capture what a control paints.
const uint32_t kPageColor = 0xF7F7F7;
// Picture numbers no resource of the test program has.
const int kTestPicture = 4101;

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[512] = "";
  // Text beyond 511 characters is cut. For windows of the same process this call also returns the
  // content of edit controls.
  GetWindowTextA(window, text, sizeof text);
  return text;
}

LONG StyleOf(HWND window) { return GetWindowLongA(window, GWL_STYLE); }

// The window's place in its parent's client area.
RECT PlaceOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  // Window 0 stands for the screen; the rectangle is passed as two points, its top left and bottom
  // right corners.
  MapWindowPoints(0, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Rounds halves up, and the expected places rely on the host doing the same: at 12 twips a pixel,
// 330 twips are 27.5 pixels and give 28.
int Px(int twips, double twipsPerPixel) { return static_cast<int>(twips / twipsPerPixel + 0.5); }

// A form with a control of every kind; each event is written to the log.
class KindsForm : public Form {
 public:
  // The order of the Add calls is part of the tests: Tab goes from Check to Text, and from
  // cmdCancel the focus wraps round to Check. Moving or inserting a control that takes the focus
  // changes those results.
  KindsForm() : Form("KindsForm") {
    caption = "Host test";
    left = 300;
    top = 300;
    width = 6000;
    height = 4500;
    picture = &Add(kPictureBox, "Picture", nullptr, 0, 0, 1500, 3750);
    picture->backColor = 0x000000;
    image = &Add(kImage, "Image", picture, 0, 0, 1500, 3750);
    image->stretch = true;
    page = &Add(kPanel, "Page", nullptr, 1500, 0, 4500, 3750);
    page->backColor = kPageColor;
    title = &Add(kLabel, "Title", page, 150, 90, 3000, 300, "Fi&rst label");
    check = &Add(kCheckBox, "Check", page, 150, 450, 3000, 255, "Chec&k me");
    text = &Add(kTextBox, "Text", page, 150, 780, 3000, 285, "typed");
    list = &Add(kListBox, "List", page, 150, 1140, 3000, 900);
    list->multiSelect = true;
    frame = &Add(kFrame, "Frame", page, 150, 2100, 4200, 855, "Install to folder");
    inFrame = &Add(kLabel, "InFrame", frame, 120, 300, 2500, 195, "C:\\Folder\\");
    inFrame->wordWrap = true;
    browse = &Add(kButton, "Browse", frame, 2800, 270, 1080, 345, "Bro&wse...");
    drives = &Add(kDriveList, "Drives", page, 150, 3000, 2000, 315);
    folders = &Add(kFolderList, "Folders", page, 2250, 3000, 2000, 600);
    line = &Add(kLine, "Line", nullptr, 0, 3765, 6000, 0);
    line->foreColor = 0x00FF00;
    back = &Add(kButton, "cmdBack", nullptr, 1800, 3900, 1290, 330, "< &Back");
    next = &Add(kButton, "cmdNext", nullptr, 3105, 3900, 1290, 330, "&Next >");
    next->isDefault = true;
    cancel = &Add(kButton, "cmdCancel", nullptr, 4650, 3900, 1290, 330, "Cancel");
    cancel->isCancel = true;
    tick = &Add(kTimer, "Tick", nullptr, 0, 0, 0, 0);
    // Off from the start, so no Tick:Timer entries turn up in the logs of other tests.
    tick->enabled = false;
    // Has to come after the last Add, since a control added later would have no logging handlers.
    for (const std::unique_ptr<Control>& control : Controls()) Log(control.get());
  }

  std::vector<std::string> log;
  bool allowClose = true;
  int queries = 0;
  int unloads = 0;

  Control *picture, *image, *page, *title, *check, *text, *list, *frame, *inFrame, *browse,
      *drives, *folders, *line, *back, *next, *cancel, *tick;

 protected:
  // The returned flag decides whether a close request goes through; the counter shows how often
  // the form was asked.
  bool QueryUnload() override {
    ++queries;
    return allowClose;
  }
  void Unload() override { ++unloads; }

 private:
  void Log(Control* control) {
    // The handlers capture this copy of the name by value, because they run long after this method
    // has returned.
    const std::string name = control->name;
    control->Click = [this, name] { log.push_back(name + ":Click"); };
    control->DblClick = [this, name] { log.push_back(name + ":DblClick"); };
    control->GotFocus = [this, name] { log.push_back(name + ":GotFocus"); };
    control->LostFocus = [this, name] { log.push_back(name + ":LostFocus"); };
    control->Change = [this, name] { log.push_back(name + ":Change"); };
    control->Timer = [this, name] { log.push_back(name + ":Timer"); };
  }
};

class FormHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<KindsForm>();
    form->Show();
    window = HostWindowOfForm(*form);
    // Skipping in SetUp also skips the test body, but TearDown still runs and has to cope with a
    // form that got no window.
    if (window == 0) GTEST_SKIP() << "no display: Wine cannot create windows here";
    // Showing the form causes events of its own. They are handled first, then the focus is set,
    // and the log is cleared last so that none of this reaches a test.
    PumpPendingEvents();
    form->check->SetFocus();
    form->log.clear();
  }

  void TearDown() override {
    if (form != nullptr) {
      // A test may have left this false, and the form should not refuse to close here.
      form->allowClose = true;
      form->Close();
    }
    form.reset();
    // Handles what the closed form left in the queue, so that it does not run in the next test.
    PumpPendingEvents();
  }

  HWND Of(const Control* control) const { return HostWindowOf(*control); }

  // Posts a key as the keyboard would and lets the program's loop handle it.
  void Key(UINT message, WPARAM key, LPARAM flags = 1) {
    // With no focus in this thread the key goes to the form's window.
    HWND focus = GetFocus();
    // Posted rather than sent: Tab, Enter, Esc and access keys are acted on in the message loop,
    // which a sent message would bypass.
    PostMessageA(focus != 0 ? focus : window, message, key, flags);
    PumpPendingEvents();
  }

  // Presses and releases two pixels inside the item's rectangle. Both messages are needed, because
  // a list box follows the mouse from the press to the release.
  void ClickListItem(HWND list, int item) {
    RECT rect;
    SendMessageA(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&rect));
    LPARAM at = MAKELPARAM(rect.left + 2, rect.top + 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
  }

  // Empties the log as it returns it, so a call whose result is dropped serves to discard events
  // that do not matter.
  std::vector<std::string> Log() {
    std::vector<std::string> got = form->log;
    form->log.clear();
    return got;
  }

  std::unique_ptr<KindsForm> form;
  HWND window = 0;
};

typedef std::vector<std::string> Events;

TEST_F(FormHostTest, EveryControlIsAChildWindowOfItsKind) {
  // The style is compared only within typeMask, so a row with mask 0 leaves it unchecked. The
  // Folders row uses the mask to require that the multiple selection bit is absent.
  struct Case {
    Control* control;
    const char* className;
    const char* text;
    LONG typeMask, type;  // style bits of the kind
    bool tabStop;
  } cases[] = {
      {form->title, "Static", "Fi&rst label", SS_TYPEMASK | SS_NOTIFY, SS_LEFTNOWORDWRAP | SS_NOTIFY,
       false},
      {form->inFrame, "Static", "C:\\Folder\\", SS_TYPEMASK, SS_LEFT, false},
      {form->check, "Button", "Chec&k me", BS_TYPEMASK, BS_3STATE, true},
      {form->text, "Edit", "typed", 0, 0, true},
      {form->list, "ListBox", "", LBS_MULTIPLESEL, LBS_MULTIPLESEL, true},
      {form->browse, "Button", "Bro&wse...", BS_TYPEMASK, BS_PUSHBUTTON, true},
      {form->next, "Button", "&Next >", BS_TYPEMASK, BS_DEFPUSHBUTTON, true},
      {form->back, "Button", "< &Back", BS_TYPEMASK, BS_PUSHBUTTON, true},
      {form->picture, "DARovadBox", "", 0, 0, false},
      {form->page, "DARovadBox", "", 0, 0, false},
      {form->frame, "DARovadBox", "", 0, 0, false},
      {form->image, "Static", "", SS_TYPEMASK, SS_OWNERDRAW, false},
      {form->line, "Static", "", SS_TYPEMASK, SS_OWNERDRAW, false},
      {form->drives, "ComboBox", "", 0x3, CBS_DROPDOWNLIST, true},
      {form->folders, "ListBox", "", LBS_MULTIPLESEL, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->name);
    HWND control = Of(c.control);
    ASSERT_NE(control, nullptr);
    // Window class names do not depend on case, so "Edit" and "EDIT" count as the same.
    EXPECT_EQ(lstrcmpiA(ClassOf(control).c_str(), c.className), 0) << ClassOf(control);
    EXPECT_EQ(TextOf(control), c.text);
    EXPECT_EQ(StyleOf(control) & c.typeMask, c.type);
    EXPECT_EQ((StyleOf(control) & WS_TABSTOP) != 0, c.tabStop);
    EXPECT_EQ(GetAncestor(control, GA_ROOT), window);
  }
  // Contained controls are children of their container's window.
  EXPECT_EQ(GetParent(Of(form->image)), Of(form->picture));
  EXPECT_EQ(GetParent(Of(form->check)), Of(form->page));
  EXPECT_EQ(GetParent(Of(form->browse)), Of(form->frame));
  // A timer has nothing to show and gets no window.
  EXPECT_EQ(Of(form->tick), nullptr);

  // A frame's caption is on its group box, beneath everything the frame holds.
  HWND border = FindWindowExA(Of(form->frame), 0, "Button", "Install to folder");
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(StyleOf(border) & BS_TYPEMASK, BS_GROUPBOX);
  // No next window means the group box is last in the stacking order; higher up it could cover the
  // controls in the frame.
  EXPECT_EQ(GetWindow(border, GW_HWNDNEXT), nullptr);
}

TEST_F(FormHostTest, PlacesAreTwipsInPixelsAtTheDisplaysDensity) {
  const double x = HostTwipsPerPixelX(), y = HostTwipsPerPixelY();
  for (Control* control : {form->picture, form->page, form->check, form->frame, form->browse,
                           form->inFrame, form->next}) {
    SCOPED_TRACE(control->name);
    RECT place = PlaceOf(Of(control));
    EXPECT_EQ(place.left, Px(control->left, x));
    EXPECT_EQ(place.top, Px(control->top, y));
    EXPECT_EQ(place.right - place.left, Px(control->width, x));
    EXPECT_EQ(place.bottom - place.top, Px(control->height, y));
  }
  // A horizontal line is one pixel high across its length.
  RECT line = PlaceOf(Of(form->line));
  EXPECT_EQ(line.top, Px(3765, y));
  EXPECT_EQ(line.right - line.left, Px(6000, x));
  // The model's height is 0, yet a window of no height would show nothing.
  EXPECT_EQ(line.bottom - line.top, 1);

  // The form's size is its client area; its place is the outer window's.
  RECT client, outer;
  GetClientRect(window, &client);
  GetWindowRect(window, &outer);
  EXPECT_EQ(client.right, Px(6000, x));
  EXPECT_EQ(client.bottom, Px(4500, y));
  EXPECT_EQ(outer.left, Px(300, x));
  EXPECT_EQ(outer.top, Px(300, y));

  EXPECT_EQ(HostScreenWidthTwips(), static_cast<int>(GetSystemMetrics(SM_CXSCREEN) * x + 0.5));
  EXPECT_EQ(HostScreenHeightTwips(), static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * y + 0.5));
}

TEST_F(FormHostTest, FormBorderButtonsAndTaskbarFollowTheForm) {
  LONG style = StyleOf(window), exStyle = GetWindowLongA(window, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
  EXPECT_EQ(TextOf(window), "Host test");

  Form dialog("Dialog");
  dialog.width = 3000;
  dialog.height = 1500;
  dialog.border = kBorderFixedDialog;
  dialog.minButton = false;
  dialog.showInTaskbar = false;
  // Shown while the first form is up; the owner check below depends on that form being open.
  dialog.Show();
  HWND box = HostWindowOfForm(dialog);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(StyleOf(box) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  EXPECT_FALSE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  // Owned by the form it was opened from: no taskbar button, kept above it.
  EXPECT_EQ(GetWindow(box, GW_OWNER), window);
  dialog.Close();
  EXPECT_EQ(HostWindowOfForm(dialog), nullptr);
  EXPECT_FALSE(IsWindow(box));
}

TEST_F(FormHostTest, ModelChangesReachTheWindowsAtOnce) {
  // The rows run in order on one form and build on each other: "shown" undoes "hidden", and "items
  // cleared" needs the items added before it.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> shows;
  } cases[] = {
      {"caption", [&] { form->title->SetCaption("Second"); },
       [&] { return TextOf(Of(form->title)) == "Second"; }},
      {"frame caption", [&] { form->frame->SetCaption("Elsewhere"); },
       [&] { return FindWindowExA(Of(form->frame), 0, "Button", "Elsewhere") != 0; }},
      {"hidden", [&] { form->text->SetVisible(false); },
       [&] { return !IsWindowVisible(Of(form->text)); }},
      {"shown", [&] { form->text->SetVisible(true); },
       [&] { return IsWindowVisible(Of(form->text)) != 0; }},
      {"disabled", [&] { form->browse->SetEnabled(false); },
       [&] { return !IsWindowEnabled(Of(form->browse)); }},
      {"checked", [&] { form->check->SetValue(1); },
       [&] { return SendMessageA(Of(form->check), BM_GETCHECK, 0, 0) == BST_CHECKED; }},
      {"greyed", [&] { form->check->SetValue(2); },
       [&] { return SendMessageA(Of(form->check), BM_GETCHECK, 0, 0) == BST_INDETERMINATE; }},
      {"items",
       [&] {
         for (const char* item : {"One", "Two", "Three"}) form->list->AddItem(item);
         form->list->SetSelected(1, true);
       },
       [&] {
         HWND list = Of(form->list);
         char second[16] = "";
         SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(second));
         // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and a
         // negative one on error, so the two comparisons also catch a bad index.
         return SendMessageA(list, LB_GETCOUNT, 0, 0) == 3 && std::string(second) == "Two" &&
                SendMessageA(list, LB_GETSEL, 1, 0) > 0 && SendMessageA(list, LB_GETSEL, 0, 0) == 0;
       }},
      {"items cleared", [&] { form->list->ClearItems(); },
       [&] { return SendMessageA(Of(form->list), LB_GETCOUNT, 0, 0) == 0; }},
      {"moved", [&] { form->browse->Move(150, 150, 1500, 450); },
       [&] {
         RECT place = PlaceOf(Of(form->browse));
         return place.left == Px(150, HostTwipsPerPixelX()) &&
                place.right - place.left == Px(1500, HostTwipsPerPixelX());
       }},
      {"default role", [&] { form->back->MakeDefault(); },
       [&] {
         // Both buttons are checked because the default look has to move: the old default must
         // lose it.
         return (StyleOf(Of(form->back)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
                (StyleOf(Of(form->next)) & BS_TYPEMASK) == BS_PUSHBUTTON;
       }},
      {"form caption", [&] { form->SetCaption("Renamed"); },
       [&] { return TextOf(window) == "Renamed"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // No events are pumped between the change and the look, so a host that put the update off
    // would fail.
    EXPECT_TRUE(c.shows());
  }
}

TEST_F(FormHostTest, FontsAreMadeAtTheirSizeAndFallBackWhenTheFaceIsMissing) {
  HDC screen = GetDC(0);
  const int dots = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(0, screen);
  struct Case {
    const char* face;
    double size;
    bool bold;
    const char* expectedFace;  // null: the face asked for or a fallback
  } cases[] = {
      {"Tahoma", 8.25, false, nullptr},
      {"Verdana", 12.75, true, nullptr},
      {"No Such Face Here", 9.75, false, "Tahoma"},  // the prefix carries Wine's Tahoma
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    FontSpec spec;
    spec.name = c.face;
    spec.size = c.size;
    spec.bold = c.bold;
    form->title->SetFont(spec);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(Of(form->title), WM_GETFONT, 0, 0));
    LOGFONTA made = {};
    ASSERT_NE(GetObjectA(font, sizeof made, &made), 0);
    // A negative lfHeight gives the character height without internal leading. At 96 dots per
    // inch, 8.25 points are 11 pixels, 12.75 are 17 and 9.75 are 13.
    EXPECT_EQ(made.lfHeight, -static_cast<int>(c.size * dots / 72 + 0.5));
    EXPECT_EQ(made.lfWeight, c.bold ? FW_BOLD : FW_NORMAL);
    std::string face = made.lfFaceName;
    if (c.expectedFace != nullptr) {
      EXPECT_EQ(face, c.expectedFace);
    } else {
      EXPECT_TRUE(face == c.face || face == "Tahoma" || face == "MS Shell Dlg") << face;
    }
  }
}

TEST_F(FormHostTest, ClicksAndTypingBecomeTheModelsEvents) {
  SendMessageA(Of(form->next), BM_CLICK, 0, 0);
  // BM_CLICK acts as a mouse press and release, so the focus moves before the click is reported.
  EXPECT_EQ(Log(), (Events{"Check:LostFocus", "cmdNext:GotFocus", "cmdNext:Click"}));
  // A nested button reports to its own container; the model hears it all the same.
  SendMessageA(Of(form->browse), BM_CLICK, 0, 0);
  EXPECT_EQ(Log(), (Events{"cmdNext:LostFocus", "Browse:GotFocus", "Browse:Click"}));

  // The user's click toggles the box once; the model holds the value.
  SendMessageA(Of(form->check), BM_CLICK, 0, 0);
  // The box has the plain BS_3STATE style, which does not change its mark by itself; the host must
  // set it. Two clicks go from 0 to 1 and back to 0, so the grey state 2 is not reached by
  // clicking.
  EXPECT_EQ(form->check->value, 1);
  EXPECT_EQ(SendMessageA(Of(form->check), BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageA(Of(form->check), BM_CLICK, 0, 0);
  EXPECT_EQ(form->check->value, 0);
  EXPECT_EQ(Log(), (Events{"Browse:LostFocus", "Check:GotFocus", "Check:Click", "Check:Click"}));
  // Set by the program, the box raises Click too, and only once.
  form->check->SetValue(1);
  EXPECT_EQ(Log(), Events{"Check:Click"});
  EXPECT_EQ(SendMessageA(Of(form->check), BM_GETCHECK, 0, 0), BST_CHECKED);

  // Typing changes the caption; a text the program sets raises Change once, not twice.
  SetWindowTextA(Of(form->text), "user text");
  // Setting the window's text directly stands in for typing, since the edit control notifies its
  // parent of the change either way.
  EXPECT_EQ(form->text->caption, "user text");
  form->text->SetCaption("program text");
  EXPECT_EQ(TextOf(Of(form->text)), "program text");
  // One entry is for the typed text and one for SetCaption. The window's own notification about
  // the program's text must not add a third.
  EXPECT_EQ(Log(), (Events{"Text:Change", "Text:Change"}));
}

TEST_F(FormHostTest, AClickOnAMultiSelectListTogglesTheItem) {
  for (const char* item : {"One", "Two", "Three"}) form->list->AddItem(item);
  HWND list = Of(form->list);
  ClickListItem(list, 1);
  EXPECT_EQ(form->list->selected, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(form->list->listIndex, 1);
  ClickListItem(list, 2);
  ClickListItem(list, 1);
  EXPECT_EQ(form->list->selected, (std::vector<bool>{false, false, true}));
  // The index follows the last item clicked, even though that click removed its selection.
  EXPECT_EQ(form->list->listIndex, 1);
  // Kept in a variable because Log empties the record: two calls would give begin and end of
  // different vectors.
  Events log = Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "List:Click"), 3);
}

TEST_F(FormHostTest, DialogKeysPressTheDefaultCancelAndAccessKeyControls) {
  ASSERT_EQ(GetFocus(), Of(form->check));
  Key(WM_KEYDOWN, VK_RETURN);
  // There are no focus entries: Enter presses the default button while the check box keeps the
  // focus.
  EXPECT_EQ(Log(), Events{"cmdNext:Click"});
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(Log(), Events{"cmdCancel:Click"});
  // A disabled cancel button is not pressed by Esc.
  form->cancel->SetEnabled(false);
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(Log(), Events{});
  form->cancel->SetEnabled(true);

  // Tab walks into the page, in creation order.
  Key(WM_KEYDOWN, VK_TAB);
  EXPECT_EQ(GetFocus(), Of(form->text));
  EXPECT_EQ(form->Focused(), form->text);
  EXPECT_EQ(Log(), (Events{"Check:LostFocus", "Text:GotFocus"}));
  BYTE keys[256];
  GetKeyboardState(keys);
  // A posted key does not change the Shift state that the dialog key handling reads, so it is set
  // by hand; the high bit means the key is down. It must be cleared after the Tab, or later keys
  // would count as shifted.
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  Key(WM_KEYDOWN, VK_TAB);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(GetFocus(), Of(form->check));
  // Goes forward to Text again, where the access key test below expects to start, and drops the
  // events of this detour.
  Key(WM_KEYDOWN, VK_TAB);
  Log();

  // Alt and a letter: a button is pressed, a box toggled, a label hands the focus on.
  Key(WM_SYSCHAR, 'b', 1 | (1 << 29));
  EXPECT_EQ(Log(), (Events{"Text:LostFocus", "cmdBack:GotFocus", "cmdBack:Click"}));
  // A focused push button is the one Enter presses, and it shows as the default.
  EXPECT_EQ(StyleOf(Of(form->back)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(StyleOf(Of(form->next)) & BS_TYPEMASK, BS_PUSHBUTTON);
  Key(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(Log(), Events{"cmdBack:Click"});
  // Bit 29 of the flags says that Alt is held, and the 1 is the repeat count. The letter comes
  // from "Chec&k me".
  Key(WM_SYSCHAR, 'k', 1 | (1 << 29));
  EXPECT_EQ(form->check->value, 1);
  EXPECT_EQ(Log(), (Events{"cmdBack:LostFocus", "Check:GotFocus", "Check:Click"}));
  // Once the focus is on a control that is no push button, the form's own default gets its look
  // back.
  EXPECT_EQ(StyleOf(Of(form->next)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // The focus must first leave the check box, or the next key would prove nothing: a label cannot
  // take the focus, so 'r' in "Fi&rst label" passes it to the check box that follows.
  form->text->SetFocus();
  Log();
  Key(WM_SYSCHAR, 'r', 1 | (1 << 29));
  EXPECT_EQ(GetFocus(), Of(form->check));
}

TEST_F(FormHostTest, FocusFollowsTheModelAndMovesOnFromADisabledControl) {
  // This is the Windows call on a window handle, while the list below uses the model's method; the
  // two together check that focus passes both ways.
  SetFocus(Of(form->text));
  EXPECT_EQ(form->Focused(), form->text);
  form->list->SetFocus();
  EXPECT_EQ(GetFocus(), Of(form->list));
  EXPECT_EQ(Log(), (Events{"Check:LostFocus", "Text:GotFocus", "Text:LostFocus", "List:GotFocus"}));

  // Disabled or hidden, the focused control hands the focus to the next one in
  // tab order, so the keys keep reaching the form.
  form->next->SetFocus();
  form->next->SetEnabled(false);
  EXPECT_EQ(GetFocus(), Of(form->cancel));
  EXPECT_EQ(form->Focused(), form->cancel);
  form->cancel->SetVisible(false);
  // Nothing after cmdCancel can take the focus, so the search wraps round to Check, the first
  // control that can.
  EXPECT_EQ(GetFocus(), Of(form->check));
  Log();
  Key(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(Log(), Events{});  // the default button is disabled
}

TEST_F(FormHostTest, TheCloseBoxAsksTheCloseCheck) {
  form->allowClose = false;
  SendMessageA(window, WM_CLOSE, 0, 0);
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  // The system menu's close command ends in WM_CLOSE too, so each of the two messages asks once.
  EXPECT_EQ(form->queries, 2);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(form->IsLoaded());
  EXPECT_EQ(form->unloads, 0);

  form->allowClose = true;
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(form->unloads, 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(HostWindowOfForm(*form), nullptr);
  EXPECT_EQ(HostWindowOf(*form->check), nullptr);
}

// Wakes a blocked wait should a timer under test never fire.
void CALLBACK WakeUp(HWND, UINT, UINT_PTR, DWORD) {}

TEST_F(FormHostTest, TimersTickInAWaitAndStopWhenDisabled) {
  // WaitForEvents blocks until something arrives. If the tested timer stayed silent, the loop
  // could not reach its time check, so this timer wakes it after 3 seconds.
  UINT_PTR guard = SetTimer(0, 0, 3000, WakeUp);
  form->tick->SetInterval(30);
  form->tick->SetEnabled(true);
  const DWORD start = GetTickCount();
  int ticks = 0;
  while (ticks < 2 && GetTickCount() - start < 3000) {
    WaitForEvents();
    Events log = Log();
    // Summed over the rounds, since Log empties the record each time.
    ticks += static_cast<int>(std::count(log.begin(), log.end(), "Tick:Timer"));
  }
  EXPECT_GE(ticks, 2);
  form->tick->SetEnabled(false);
  // Longer than three intervals of 30 ms, so a timer still running would have a tick ready to be
  // pumped.
  Sleep(100);
  PumpPendingEvents();
  EXPECT_EQ(Log(), Events{});
  KillTimer(0, guard);
}

// A dialog that looks at its owner while it is shown, then presses Esc, which
// its cancel button answers by hiding it (after a while it hides anyway).
class PeekingDialog : public Form {
 public:
  explicit PeekingDialog(HWND owner) : Form("PeekingDialog"), owner_(owner) {
    width = 3000;
    height = 1500;
    border = kBorderFixedDialog;
    showInTaskbar = false;
    Control& cancel = Add(kButton, "Command2", nullptr, 120, 120, 1215, 375, "&Cancel");
    cancel.isCancel = true;
    // Hiding is what ends ShowModal. The form stays loaded, so the test can still read its fields
    // and closes it itself.
    cancel.Click = [this] {
      closedByEsc = true;
      Hide();
    };
    Control& timer = Add(kTimer, "Peek", nullptr, 0, 0, 0, 0);
    timer.interval = 20;
    timer.Timer = [this] {
      if (++ticks == 1) {
        ownerEnabled = IsWindowEnabled(owner_) != 0;
        // Posted, so the key is handled by the modal loop after this handler has returned. It goes
        // to whatever has the focus, which also checks that the dialog took it.
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
      } else if (ticks > 100) {
        Hide();
      }
    };
  }
  // The starting values are the opposite of what the test expects, so a timer or key that never
  // arrives makes it fail.
  bool ownerEnabled = true;
  bool closedByEsc = false;
  int ticks = 0;

 private:
  HWND owner_;
};

TEST_F(FormHostTest, AModalFormBlocksItsOwnerAndTakesItsKeysUntilItIsHidden) {
  PeekingDialog dialog(window);
  dialog.ShowModal();
  EXPECT_FALSE(dialog.IsVisible());
  EXPECT_FALSE(dialog.ownerEnabled);
  EXPECT_TRUE(dialog.closedByEsc);
  EXPECT_TRUE(IsWindowEnabled(window));
  dialog.Close();
}

struct SeenBox {
  std::string title, text;
  HWND owner = 0;
};
// Global because the two callbacks below are plain functions and are given no pointer to the test.
SeenBox seenBox;

// Called for the thread's top-level windows: TRUE goes on to the next one, FALSE stops the search.
// "#32770" is the system's dialog class, which message boxes use. The No answer is posted, so the
// box ends after its title, text and owner have been read.
BOOL CALLBACK AnswerBox(HWND candidate, LPARAM) {
  if (ClassOf(candidate) != "#32770") return TRUE;
  seenBox.title = TextOf(candidate);
  char text[256] = "";
  GetDlgItemTextA(candidate, 0xFFFF, text, sizeof text);
  seenBox.text = text;
  seenBox.owner = GetWindow(candidate, GW_OWNER);
  PostMessageA(candidate, WM_COMMAND, IDNO, 0);
  return FALSE;
}

// The box's own message loop also delivers timer messages, so this runs while ShowMessageBox is
// still blocking. It looks again at each tick until a box has been seen, then stops its own timer.
void CALLBACK LookForBox(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), AnswerBox, 0);
  if (!seenBox.title.empty()) KillTimer(0, timer);
}

TEST_F(FormHostTest, MessageBoxesCarryTheProgramsTitleOverTheActiveForm) {
  // Cleared before the timer starts, because a title left from earlier would make LookForBox stop
  // at its first tick.
  seenBox = SeenBox();
  // Has to be set before the next call, which does not return until the box is answered.
  SetTimer(0, 0, 50, LookForBox);
  int answer = ShowMessageBox("Are you sure?", kBoxYesNo | kBoxIconQuestion | kBoxDefault2);
  EXPECT_EQ(answer, kAnswerNo);
  EXPECT_EQ(seenBox.title, "DARovad");
  EXPECT_EQ(seenBox.text, "Are you sure?");
  EXPECT_EQ(seenBox.owner, window);
}

// A top-down 32-bit bitmap whose columns take the colours in turn.
HBITMAP ColumnBitmap(int width, int height, std::vector<COLORREF> colors) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first, and 32-bit rows need no padding, so pixel (x, y) is
  // at y * width + x.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
  if (bitmap == 0) return 0;
  DWORD* pixels = static_cast<DWORD*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF c = colors[x % colors.size()];
      // A COLORREF keeps red in its lowest byte and the bitmap keeps blue there, so the two change
      // places: RGB(255, 0, 0) is 0x0000FF and is stored as 0xFF0000.
      pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  // GDI may batch its work, so it is flushed where direct access to the pixels meets drawing
  // calls.
  GdiFlush();
  return bitmap;
}

// What a control paints, read back from a memory bitmap of its size.
class Printed {
 public:
  // Asks the control to paint itself into a bitmap, so the result does not depend on the window
  // being uncovered. The picture is taken once, here; after a change to the model a new object is
  // needed.
  explicit Printed(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    HDC screen = GetDC(0);
    dc_ = CreateCompatibleDC(screen);
    // Made from the screen's DC, because a new memory DC holds a one-colour bitmap and would give
    // a monochrome one.
    bitmap_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(0, screen);
    previous_ = SelectObject(dc_, bitmap_);
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND);
  }
  ~Printed() {
    // The old bitmap goes back first, since a bitmap still selected into a DC cannot be deleted.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

TEST_F(FormHostTest, PicturesLinesAndBackgroundsPaintFromTheModel) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  UseHostPicture(kTestPicture, ColumnBitmap(8, 2, {red, red, red, red, blue, blue, blue, blue}));
  int width = 0, height = 0;
  EXPECT_TRUE(HostPictureSize(kTestPicture, &width, &height));
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 2);
  EXPECT_FALSE(HostPictureSize(kTestPicture + 1, &width, &height));

  RECT image;
  GetClientRect(Of(form->image), &image);
  {
    Printed empty(Of(form->image));  // no picture yet: the strip's black shows
    EXPECT_EQ(empty.At(5, 5), RGB(0, 0, 0));
  }
  form->image->SetPicture(kTestPicture);
  {
    Printed stretched(Of(form->image));  // two bands over the whole strip
    // The samples lie inside the red and blue halves, away from the seam where scaling may blend
    // them. On a strip 100 pixels wide they are at x = 12 and 87.
    EXPECT_EQ(stretched.At(image.right / 8, image.bottom / 2), red);
    EXPECT_EQ(stretched.At(image.right * 7 / 8, image.bottom - 1), blue);
  }
  {
    Printed line(Of(form->line));
    EXPECT_EQ(line.At(10, 0), RGB(0, 255, 0));
  }
  {
    // A label without a colour of its own takes its page's.
    Printed label(Of(form->title));
    EXPECT_EQ(label.At(0, 0), RGB(0xF7, 0xF7, 0xF7));
  }
  // The title has no colour of its own, so the change must reach it through its container.
  form->page->SetColors(0x00E0E0E0, kColorDefault);
  {
    Printed label(Of(form->title));
    EXPECT_EQ(label.At(0, 0), RGB(0xE0, 0xE0, 0xE0));
  }
}

TEST_F(FormHostTest, FolderAndDriveListsShowTheFileSystem) {
  std::string folder = FreshTestFolder();
  ASSERT_TRUE(CreateDirectoryA((folder + "beta").c_str(), 0));
  // Created after "beta" so that the order expected below cannot come from the order of creation.
  // The plain file is there to be left out.
  ASSERT_TRUE(CreateDirectoryA((folder + "Alpha").c_str(), 0));
  ASSERT_TRUE(CloseHandle(CreateFileA((folder + "file.txt").c_str(), GENERIC_WRITE, 0, 0,
                                      CREATE_NEW, 0, 0)));
  // Drops the closing backslash, so that the folder's own name can be cut out after the last one
  // left.
  std::string shown = folder.substr(0, folder.size() - 1);
  form->folders->SetPath(shown);
  Log();

  HWND list = Of(form->folders);
  std::vector<std::string> lines;
  for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
    char line[MAX_PATH + 64] = "";
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
    lines.push_back(line);
  }
  // The root, every parent, the folder itself (selected), then its subfolders in order.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], shown.substr(0, 3));
  const size_t depth = lines.size() - 3;
  std::string name = shown.substr(shown.rfind('\\') + 1);
  EXPECT_EQ(lines[depth], std::string(depth * 2, ' ') + name);
  EXPECT_EQ(lines[depth + 1], std::string(depth * 2 + 2, ' ') + "Alpha");
  EXPECT_EQ(lines[depth + 2], std::string(depth * 2 + 2, ' ') + "beta");
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), static_cast<LRESULT>(depth));

  // A double click opens the folder.
  RECT item;
  SendMessageA(list, LB_GETITEMRECT, depth + 1, reinterpret_cast<LPARAM>(&item));
  LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  // Windows delivers a double click as press, release, double click, release, so the whole
  // sequence is sent.
  SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(form->folders->path, shown + "\\Alpha");
  Events log = Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Folders:Change"), 1);

  // The drive list shows the drives as "c:" and follows its path.
  HWND drives = Of(form->drives);
  form->drives->SetPath("C:");
  Log();
  char chosen[8] = "";
  SendMessageA(drives, CB_GETLBTEXT, SendMessageA(drives, CB_GETCURSEL, 0, 0),
               reinterpret_cast<LPARAM>(chosen));
  EXPECT_STREQ(chosen, "c:");
  LRESULT count = SendMessageA(drives, CB_GETCOUNT, 0, 0);
  // With a single drive there is no other one to choose, and this part is left out.
  if (count > 1) {
    // CB_SETCURSEL does not notify the parent, so the message that a user's choice would cause is
    // sent by hand afterwards.
    SendMessageA(drives, CB_SETCURSEL, count - 1, 0);
    SendMessageA(GetParent(drives), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(drives), CBN_SELCHANGE), reinterpret_cast<LPARAM>(drives));
    SendMessageA(drives, CB_GETLBTEXT, count - 1, reinterpret_cast<LPARAM>(chosen));
    EXPECT_EQ(form->drives->path, chosen);
    EXPECT_EQ(Log(), Events{"Drives:Change"});
  }
}

}  // namespace
