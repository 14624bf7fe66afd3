// form_model_test.cpp: the form model's properties and events, on the native host's scripts and virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/posix/posix_host.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/form_host.h"

namespace {

// A form that records its life cycle and whose close check a test decides.
class TestForm : public Form {
 public:
  TestForm() : Form("TestForm") { width = 6000, height = 4000; }

  // What QueryUnload answers; false makes Close refuse.
  bool allowClose = true;
  // Runs inside the close check, before allowClose is read, so a test can call back into the form
  // at that point.
  std::function<void()> onQueryUnload;
  std::vector<std::string> log;

 protected:
  void Load() override { log.push_back("Load"); }
  // Logs before it runs the hook, so a nested close that got this far would show as a second
  // entry.
  bool QueryUnload() override {
    log.push_back("QueryUnload");
    if (onQueryUnload) onQueryUnload();
    return allowClose;
  }
  void Unload() override { log.push_back("Unload"); }
};

// Scripts, the virtual clock, the screen and the message box records belong to the host and are
// shared by the tests, so each test starts and ends with a reset. A test that provokes unexpected
// boxes on purpose must reset the host itself, or TearDown fails it.
class FormModel : public ::testing::Test {
 protected:
  void SetUp() override { ResetPosixHost(); }
  void TearDown() override {
    // Has to come before the reset, which clears these records.
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
    ResetPosixHost();
  }
};

// Counts an event into a shared log under a label.
EventHandler Record(std::vector<std::string>* log, const std::string& label) {
  // The handler keeps the pointer, so the log must outlive every control that can still raise the
  // event. The label is copied.
  return [log, label] { log->push_back(label); };
}

TEST_F(FormModel, CheckBoxRaisesClickWhenItsValueChanges) {
  struct Case {
    int start, set;
    int clicks, value;
  } cases[] = {
      {0, 1, 1, 1}, {1, 0, 1, 0}, {0, 2, 1, 2},
      {1, 1, 0, 1},  // the same value raises nothing
      {0, 3, 0, 0}, {1, -1, 0, 1},  // no check box state
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.set));
    TestForm form;
    Control& box = form.Add(kCheckBox, "UseProxy", nullptr, 0, 0, 100, 100, "Use");
    // Writes the field directly to set the starting state, without going through SetValue.
    box.value = c.start;
    int clicks = 0;
    // No check box state, so a handler that never ran cannot pass for one that saw a value.
    int valueSeen = -9;
    box.Click = [&] {
      ++clicks;
      valueSeen = box.value;  // the handler sees the new value
    };
    box.SetValue(c.set);
    EXPECT_EQ(clicks, c.clicks);
    // The refused values 3 and -1 leave the old state in place.
    EXPECT_EQ(box.value, c.value);
    if (c.clicks > 0) EXPECT_EQ(valueSeen, c.value);
  }
}

TEST_F(FormModel, OnlyCheckBoxesClickOnValueAndOnlyTextBoxesChangeOnCaption) {
  TestForm form;
  Control& button = form.Add(kButton, "cmdNext", nullptr, 0, 0, 100, 100, "&Next >");
  Control& label = form.Add(kLabel, "Label6", nullptr, 0, 0, 100, 100, "x");
  Control& text = form.Add(kTextBox, "ProxyHost", nullptr, 0, 0, 100, 100);
  std::vector<std::string> log;
  button.Click = Record(&log, "button click");
  label.Change = Record(&log, "label change");
  text.Change = Record(&log, "text change");

  button.SetValue(1);
  label.SetCaption("y");
  text.SetCaption("proxy");
  text.SetCaption("proxy");  // unchanged: no Change
  text.SetCaption("");
  // Of the three settings on the text box only two changed the text, so two events are logged. The
  // button's value and the label's caption raise none.
  EXPECT_EQ(log, (std::vector<std::string>{"text change", "text change"}));
  EXPECT_EQ(text.caption, "");
  // Every setting reaches the host, changed or not, so the window always follows.
  EXPECT_EQ(HostChangeCount(text, kPropCaption), 3);
  EXPECT_EQ(HostChangeCount(label, kPropCaption), 1);
}

TEST_F(FormModel, SettersStoreAndTellTheHost) {
  TestForm form;
  Control& pic = form.Add(kImage, "LogoImage", nullptr, 0, 0, 10, 10);
  pic.Move(1, 2, 3, 4);
  pic.SetVisible(false);
  pic.SetEnabled(false);
  pic.SetColors(0x00E0E0E0, 0x000000FF);
  FontSpec verdana;
  verdana.name = "Verdana";
  verdana.size = 12.75;
  verdana.bold = true;
  pic.SetFont(verdana);
  pic.SetPicture(101);
  // The four numbers 1 to 4 add up to 10.
  EXPECT_EQ(pic.left + pic.top + pic.width + pic.height, 10);
  EXPECT_FALSE(pic.visible);
  EXPECT_FALSE(pic.enabled);
  EXPECT_EQ(pic.backColor, 0x00E0E0E0u);
  EXPECT_EQ(pic.foreColor, 0x000000FFu);
  EXPECT_EQ(pic.font.name, "Verdana");
  EXPECT_TRUE(pic.font.bold);
  EXPECT_EQ(pic.pictureId, 101);
  // Each setter reports once and under its own property only; SetColors counts as one change for
  // both colours. Creating the control adds nothing to these counts.
  for (ControlProperty p : {kPropPlacement, kPropVisible, kPropEnabled, kPropColors, kPropFont,
                            kPropPicture}) {
    SCOPED_TRACE(static_cast<int>(p));
    EXPECT_EQ(HostChangeCount(pic, p), 1);
  }
}

TEST_F(FormModel, AddFindAndTabOrder) {
  TestForm form;
  Control& page = form.Add(kPanel, "SetupStep(0)", nullptr, 2430, 0, 5040, 4695);
  Control& box = form.Add(kCheckBox, "DownloadOnly", &page, 10, 20, 30, 40, "&Download only");
  Control& next = form.Add(kButton, "cmdNext", nullptr, 4395, 4860, 1290, 330, "&Next >");
  // Tab positions follow the order of the Add calls across the whole form; a control inside a
  // panel does not start a new count.
  EXPECT_EQ(page.tabIndex, 0);
  EXPECT_EQ(box.tabIndex, 1);
  EXPECT_EQ(next.tabIndex, 2);
  EXPECT_EQ(box.parent, &page);
  EXPECT_EQ(box.form, &form);
  EXPECT_EQ(box.caption, "&Download only");
  EXPECT_EQ(box.left + box.top + box.width + box.height, 100);
  EXPECT_EQ(form.Find("cmdNext"), &next);
  EXPECT_EQ(form.Find("SetupStep(0)"), &page);
  // Names are compared with regard to case, and an index such as "(0)" is simply part of the name.
  EXPECT_EQ(form.Find("cmdnext"), nullptr);
  EXPECT_EQ(form.Find(""), nullptr);
  // The list is flat: it holds the nested check box beside the panel that contains it.
  EXPECT_EQ(form.Controls().size(), 3u);
}

TEST_F(FormModel, IsShownFollowsEveryContainer) {
  TestForm form;
  Control& page = form.Add(kPanel, "SetupStep(1)", nullptr, 0, 0, 10, 10);
  Control& frame = form.Add(kFrame, "Frame1", &page, 0, 0, 10, 10, "Install to folder");
  Control& label = form.Add(kLabel, "InstallPath", &frame, 0, 0, 10, 10);
  // The form itself has not been shown, so IsShown answers from the visible property of the
  // control and its containers alone.
  EXPECT_TRUE(label.IsShown());
  page.SetVisible(false);
  EXPECT_FALSE(label.IsShown());
  EXPECT_FALSE(frame.IsShown());
  EXPECT_TRUE(label.visible);  // its own property is untouched
  page.SetVisible(true);
  frame.SetVisible(false);
  EXPECT_FALSE(label.IsShown());
  // Hiding works downwards only: a hidden frame does not affect the page around it.
  EXPECT_TRUE(page.IsShown());
  frame.SetVisible(true);
  label.SetVisible(false);
  EXPECT_FALSE(label.IsShown());
}

TEST_F(FormModel, DefaultRoleMovesToOneButton) {
  TestForm form;
  Control& next = form.Add(kButton, "cmdNext", nullptr, 0, 0, 10, 10);
  Control& cancel = form.Add(kButton, "cmdCancel", nullptr, 0, 0, 10, 10);
  cancel.isCancel = true;
  next.MakeDefault();
  EXPECT_EQ(form.DefaultButton(), &next);
  EXPECT_EQ(form.CancelButton(), &cancel);
  cancel.MakeDefault();
  EXPECT_FALSE(next.isDefault);
  EXPECT_TRUE(cancel.isDefault);
  EXPECT_EQ(form.DefaultButton(), &cancel);
  // One button may hold both roles, since moving the default role leaves the cancel role alone.
  EXPECT_EQ(form.CancelButton(), &cancel);
  // The button that lost the role is redrawn too.
  EXPECT_EQ(HostChangeCount(next, kPropDefault), 2);
  // Asking again for the button that already has the role must not clear it along with the others.
  cancel.MakeDefault();
  EXPECT_EQ(form.DefaultButton(), &cancel);
}

TEST_F(FormModel, FocusMovesWithLostFocusBeforeGotFocus) {
  TestForm form;
  Control& list = form.Add(kListBox, "ProgramList", nullptr, 0, 0, 10, 10);
  Control& next = form.Add(kButton, "cmdNext", nullptr, 0, 0, 10, 10);
  std::vector<std::string> log;
  list.GotFocus = Record(&log, "list got");
  list.LostFocus = Record(&log, "list lost");
  next.GotFocus = Record(&log, "next got");
  next.LostFocus = Record(&log, "next lost");
  form.Show();

  list.SetFocus();
  next.SetFocus();
  next.SetFocus();  // no move, no events
  // The old control hears of its loss before the new one hears of its gain, and the repeated call
  // adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"list got", "list lost", "next got"}));
  EXPECT_EQ(form.Focused(), &next);
  // The form and the host each keep track of the focus, and the two must agree.
  EXPECT_EQ(HostFocusedControl(), &next);

  log.clear();
  // With no new control only LostFocus is raised.
  form.FocusChanged(nullptr);  // the focus left the form
  EXPECT_EQ(log, (std::vector<std::string>{"next lost"}));
  EXPECT_EQ(form.Focused(), nullptr);
}

TEST_F(FormModel, FocusIsRefusedWhereNoUserCouldPutIt) {
  TestForm form;
  Control& page = form.Add(kPanel, "SetupStep(0)", nullptr, 0, 0, 10, 10);
  Control& box = form.Add(kCheckBox, "UseProxy", &page, 0, 0, 10, 10);
  Control& label = form.Add(kLabel, "Label1", nullptr, 0, 0, 10, 10);
  Control& timer = form.Add(kTimer, "DelayEnd", nullptr, 0, 0, 0, 0);
  Control& next = form.Add(kButton, "cmdNext", nullptr, 0, 0, 10, 10);
  form.Show();
  // Gives the focus a known place, so each refused move below must leave it here.
  next.SetFocus();

  page.SetEnabled(false);  // a disabled page disables what it holds
  box.SetFocus();
  // Enabled again before the page is hidden, so the next refusal can come only from visibility.
  page.SetEnabled(true);
  page.SetVisible(false);
  box.SetFocus();
  label.SetFocus();
  timer.SetFocus();
  EXPECT_EQ(form.Focused(), &next);
  page.SetVisible(true);
  box.SetFocus();
  EXPECT_EQ(form.Focused(), &box);

  // A control of another form never becomes this form's focus.
  TestForm other;
  Control& stranger = other.Add(kButton, "Command1", nullptr, 0, 0, 10, 10);
  // Calls the notification directly, past the checks in SetFocus, so FocusChanged itself must
  // ignore a control it does not own.
  form.FocusChanged(&stranger);
  EXPECT_EQ(form.Focused(), &box);
}

TEST_F(FormModel, LostFocusHandlerThatMovesTheFocusOnWins) {
  TestForm form;
  Control& a = form.Add(kButton, "a", nullptr, 0, 0, 10, 10);
  Control& b = form.Add(kButton, "b", nullptr, 0, 0, 10, 10);
  Control& c = form.Add(kButton, "c", nullptr, 0, 0, 10, 10);
  std::vector<std::string> log;
  a.SetFocus();
  // Set only after a has the focus. Then b.SetFocus raises this handler, which moves the focus to
  // c while the move to b is still under way. On return b must give up its claim, so its GotFocus
  // never runs.
  a.LostFocus = [&] { c.SetFocus(); };
  b.GotFocus = Record(&log, "b got");
  c.GotFocus = Record(&log, "c got");
  b.SetFocus();
  EXPECT_EQ(form.Focused(), &c);
  EXPECT_EQ(HostFocusedControl(), &c);
  EXPECT_EQ(log, (std::vector<std::string>{"c got"}));
}

TEST_F(FormModel, ListOperationsKeepItemsSelectionAndDataInStep) {
  TestForm form;
  Control& list = form.Add(kListBox, "ProgramList", nullptr, 0, 0, 10, 10);
  list.AddItem("Alpha v1.0", 0);
  list.AddItem("Beta", 1);
  list.AddItem("Gamma", 7);
  EXPECT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.selected, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(list.itemData, (std::vector<int32_t>{0, 1, 7}));
  // Adding items selects nothing, and -1 stands for no focus item.
  EXPECT_EQ(list.listIndex, -1);

  // Without multiSelect one item at most is selected, and it has the focus.
  list.SetSelected(0, true);
  list.SetSelected(2, true);
  EXPECT_EQ(list.selected, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(list.listIndex, 2);
  // In a single-selection list moving the focus item also selects it and drops the old selection.
  list.SetListIndex(1);
  EXPECT_EQ(list.selected, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(list.SelectedCount(), 1);

  // With three items -1 to 2 are valid for the list index. Anything else is ignored; it is neither
  // clamped nor taken as a wish to clear the selection.
  for (int bad : {-2, 3, 1000}) {
    SCOPED_TRACE(bad);
    list.SetListIndex(bad);
    list.SetSelected(bad, true);
    EXPECT_EQ(list.listIndex, 1);
    EXPECT_EQ(list.SelectedCount(), 1);
  }
  list.SetListIndex(-1);
  EXPECT_EQ(list.SelectedCount(), 0);

  list.ClearItems();
  EXPECT_TRUE(list.items.empty());
  EXPECT_TRUE(list.selected.empty());
  EXPECT_TRUE(list.itemData.empty());
  EXPECT_EQ(list.listIndex, -1);
  // Three AddItem calls and one ClearItems make four; changes of the selection are not counted as
  // item changes.
  EXPECT_EQ(HostChangeCount(list, kPropItems), 4);
}

TEST_F(FormModel, ClickOnAMultiSelectListTogglesTheItem) {
  TestForm form;
  Control& list = form.Add(kListBox, "ProgramList", nullptr, 0, 0, 10, 10);
  list.multiSelect = true;
  for (const char* name : {"Alpha", "Beta", "Gamma"}) list.AddItem(name);
  std::vector<int> clicks;  // the focus item each Click saw
  // Reads listIndex at the time of the event, which shows that the focus item has moved before
  // Click runs.
  list.Click = [&] { clicks.push_back(list.listIndex); };

  list.ToggleItem(0);
  list.ToggleItem(2);
  EXPECT_EQ(list.selected, (std::vector<bool>{true, false, true}));
  list.ToggleItem(0);
  EXPECT_EQ(list.selected, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(list.SelectedCount(), 1);
  // Taking a selection away is a click too, hence the second 0.
  EXPECT_EQ(clicks, (std::vector<int>{0, 2, 0}));

  // The focus item moves without selecting in a multiSelect list.
  list.SetListIndex(1);
  EXPECT_EQ(list.selected, (std::vector<bool>{false, false, true}));
  list.SetSelected(1, true);
  // Setting an item adds it to the selection here, so items 1 and 2 are both on. Unlike ToggleItem
  // it raises no Click, which the count of three below relies on.
  EXPECT_EQ(list.SelectedCount(), 2);

  list.ToggleItem(3);
  list.ToggleItem(-1);
  EXPECT_EQ(clicks.size(), 3u);  // clicks outside the items do nothing

  // A single-selection list: the clicked item becomes the only selected one.
  list.multiSelect = false;
  list.ToggleItem(1);
  // The second click on the same item keeps it selected, where a multiSelect list would turn it
  // off.
  list.ToggleItem(1);
  EXPECT_EQ(list.selected, (std::vector<bool>{false, true, false}));
}

TEST_F(FormModel, DriveAndFolderListsRaiseChangeOnANewPath) {
  TestForm form;
  Control& dir = form.Add(kFolderList, "Dir1", nullptr, 0, 0, 10, 10);
  Control& drive = form.Add(kDriveList, "Drive1", nullptr, 0, 0, 10, 10);
  Control& label = form.Add(kLabel, "InstallPath", nullptr, 0, 0, 10, 10);
  std::vector<std::string> log;
  dir.Change = Record(&log, "dir");
  drive.Change = Record(&log, "drive");
  label.Change = Record(&log, "label");
  dir.SetPath("C:\\Program Files");
  dir.SetPath("C:\\Program Files");
  drive.SetPath("d:");
  label.SetPath("x");
  // The repeated folder raises nothing, and a label takes a path without any event.
  EXPECT_EQ(log, (std::vector<std::string>{"dir", "drive"}));
  EXPECT_EQ(dir.path, "C:\\Program Files");
}

TEST_F(FormModel, ShowRunsLoadOnceAndCloseAsksTheCloseCheck) {
  TestForm form;
  EXPECT_TRUE(form.Close());  // not loaded: nothing to ask
  EXPECT_TRUE(form.log.empty());

  form.Show();
  // Hiding keeps the form loaded, so the next Show does not run Load again.
  form.Hide();
  form.Show();
  EXPECT_EQ(form.log, (std::vector<std::string>{"Load"}));
  EXPECT_TRUE(form.IsVisible());
  EXPECT_TRUE(form.IsLoaded());

  form.allowClose = false;
  // A refusal leaves the form loaded and visible, and Unload does not run.
  EXPECT_FALSE(form.Close());
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_TRUE(form.IsVisible());
  EXPECT_EQ(form.log, (std::vector<std::string>{"Load", "QueryUnload"}));

  form.allowClose = true;
  EXPECT_TRUE(form.Close());
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_FALSE(form.IsVisible());
  // Two close checks stand in the log, the refused one and the accepted one, but only one Unload.
  EXPECT_EQ(form.log,
            (std::vector<std::string>{"Load", "QueryUnload", "QueryUnload", "Unload"}));

  // An unloaded form loads again when shown again.
  form.Show();
  EXPECT_EQ(form.log.back(), "Load");
}

TEST_F(FormModel, CloseFromInsideTheCloseCheckIsRefused) {
  TestForm form;
  form.Show();
  // Starts as true so that only the refusal inside the handler can make it false.
  bool inner = true;
  // The nested call must return false without asking again, or the check would call itself without
  // end. The outer close still goes through.
  form.onQueryUnload = [&] { inner = form.Close(); };
  EXPECT_TRUE(form.Close());
  EXPECT_FALSE(inner);
  EXPECT_EQ(form.log, (std::vector<std::string>{"Load", "QueryUnload", "Unload"}));
}

TEST_F(FormModel, CloseCheckMayHideInsteadOfUnloading) {
  TestForm form;
  form.allowClose = false;
  form.onQueryUnload = [&] { form.Hide(); };
  form.Show();
  // The refusal keeps the form loaded but must not bring back the window that the check has
  // hidden.
  EXPECT_FALSE(form.Close());
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_FALSE(form.IsVisible());
}

TEST_F(FormModel, CentreUsesTheScreen) {
  struct Case {
    int widthPx, heightPx;
    double tppX, tppY;
    int left, top;
  } cases[] = {
      {1024, 768, 15, 15, (15360 - 7470) / 2, (11520 - 5340) / 2},
      {800, 600, 12, 12, (9600 - 7470) / 2, (7200 - 5340) / 2},
      {400, 300, 15, 15, (6000 - 7470) / 2, (4500 - 5340) / 2},  // larger than the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widthPx);
    // The screen size in twips is pixels times twips per pixel: 1024 * 15 = 15360, so left is
    // (15360 - 7470) / 2 = 3945. On the 400 pixel screen it is (6000 - 7470) / 2 = -735, so a form
    // too large is centred all the same and not pushed back to 0.
    SetHostScreen(c.widthPx, c.heightPx, c.tppX, c.tppY);
    TestForm form;
    form.width = 7470;
    form.height = 5340;
    form.Centre();
    EXPECT_EQ(form.left, c.left);
    EXPECT_EQ(form.top, c.top);
    EXPECT_EQ(HostTwipsPerPixelX(), c.tppX);
  }
  // The reset also restores the default screen of 1024 by 768 pixels at 15 twips each.
  ResetPosixHost();
  EXPECT_EQ(HostScreenWidthTwips(), 15360);
  EXPECT_EQ(HostScreenHeightTwips(), 11520);
}

TEST_F(FormModel, PictureSizes) {
  int w = 0, h = 0;
  ASSERT_TRUE(HostPictureSize(101, &w, &h));
  EXPECT_EQ(w, 162);
  EXPECT_EQ(h, 313);
  EXPECT_FALSE(HostPictureSize(999, &w, &h));
  SetHostPictureSize(999, 40, 20);
  ASSERT_TRUE(HostPictureSize(999, &w, &h));
  EXPECT_EQ(w, 40);
  // A size of zero makes even a built-in picture count as absent, until the reset brings it back
  // and drops the added one.
  SetHostPictureSize(101, 0, 0);
  EXPECT_FALSE(HostPictureSize(101, &w, &h));
  ResetPosixHost();
  EXPECT_TRUE(HostPictureSize(101, &w, &h));
  EXPECT_FALSE(HostPictureSize(999, &w, &h));
}

// A form with one timer whose ticks are logged by their virtual time.
class TimerForm : public TestForm {
 public:
  // Sets the interval as a plain field before the form is shown, so the countdown starts with
  // Show. The handler holds this, so the form must stay where it was built.
  explicit TimerForm(int interval) : timer(Add(kTimer, "SetTimeOut", nullptr, 0, 0, 0, 0)) {
    timer.interval = interval;
    timer.Timer = [this] { ticks.push_back(VirtualClockNow()); };
  }
  // Refers to the control that the form created in Add, so it is good only while the form lives.
  Control& timer;
  std::vector<long long> ticks;
};

TEST_F(FormModel, TimerTicksOnTheVirtualClockWhileEnabled) {
  TimerForm form(1000);
  // Time that passes before the form is shown does not count towards the first tick.
  AdvanceVirtualClock(5000);
  form.Show();  // the countdown starts with the windows
  EXPECT_TRUE(form.ticks.empty());
  AdvanceVirtualClock(999);
  EXPECT_TRUE(form.ticks.empty());
  AdvanceVirtualClock(1);
  AdvanceVirtualClock(2500);
  // Shown at 5000, the timer is due at 6000, 7000 and 8000. One long advance delivers each tick at
  // its own time, not all of them at the end. The clock then stands at 8500.
  EXPECT_EQ(form.ticks, (std::vector<long long>{6000, 7000, 8000}));

  form.timer.SetEnabled(false);
  AdvanceVirtualClock(5000);
  EXPECT_EQ(form.ticks.size(), 3u);
  // The clock runs on while the timer is off: 8500 + 5000.
  EXPECT_EQ(VirtualClockNow(), 13500);

  // Started again it counts from now; enabling it again while it runs changes nothing.
  form.timer.SetEnabled(true);
  AdvanceVirtualClock(600);
  // Comes at 14100 with the tick due at 14500; a restart here would put it off until 15100.
  form.timer.SetEnabled(true);
  AdvanceVirtualClock(400);
  EXPECT_EQ(form.ticks.back(), 14500);
  // A new interval restarts the countdown.
  AdvanceVirtualClock(200);
  // Comes at 14700, so the new interval gives 15000, where the old countdown would have run until
  // 15500.
  form.timer.SetInterval(300);
  AdvanceVirtualClock(300);
  EXPECT_EQ(form.ticks.back(), 15000);
  // An interval of 0 stops the timer although it is still enabled.
  form.timer.SetInterval(0);
  AdvanceVirtualClock(10000);
  EXPECT_EQ(form.ticks.back(), 15000);
}

TEST_F(FormModel, TimerHandlerThatDisablesItselfTicksOnce) {
  TimerForm form(1500);
  // Turned off before Show, so showing the form must not start it.
  form.timer.enabled = false;
  form.timer.Timer = [&] {
    form.ticks.push_back(VirtualClockNow());
    form.timer.SetEnabled(false);
  };
  form.Show();
  AdvanceVirtualClock(10000);
  EXPECT_TRUE(form.ticks.empty());
  form.timer.SetEnabled(true);
  AdvanceVirtualClock(10000);
  // Enabled at 10000 it ticks at 11500. Disabling it inside its own handler must keep the host
  // from setting up the tick at 13000.
  EXPECT_EQ(form.ticks, (std::vector<long long>{11500}));
}

TEST_F(FormModel, TimersFireInTimeOrderAndStopWithTheirForm) {
  std::vector<std::string> log;
  TestForm form;
  Control& fast = form.Add(kTimer, "fast", nullptr, 0, 0, 0, 0);
  Control& slow = form.Add(kTimer, "slow", nullptr, 0, 0, 0, 0);
  fast.interval = 300;
  slow.interval = 500;
  fast.Timer = [&] { log.push_back("fast " + std::to_string(VirtualClockNow())); };
  slow.Timer = [&] { log.push_back("slow " + std::to_string(VirtualClockNow())); };
  form.Show();
  form.Hide();  // hidden windows still tick
  AdvanceVirtualClock(1000);
  // The two timers are merged by due time, not by the order in which they were added.
  EXPECT_EQ(log, (std::vector<std::string>{"fast 300", "slow 500", "fast 600", "fast 900",
                                           "slow 1000"}));
  // Closing stops both timers, though the form object and its handlers still exist.
  ASSERT_TRUE(form.Close());
  AdvanceVirtualClock(1000);
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(FormModel, DestroyedFormLeavesNoTimerBehind) {
  int ticks = 0;
  {
    // Goes out of scope while still loaded, so the destructor and not Close has to take the timer
    // off the host.
    TimerForm form(100);
    form.timer.Timer = [&] { ++ticks; };
    form.Show();
    form.timer.SetFocus();  // refused: timers take no focus
    AdvanceVirtualClock(100);
  }
  AdvanceVirtualClock(1000);  // would run a freed handler if the host kept the timer
  EXPECT_EQ(ticks, 1);
}

TEST_F(FormModel, WaitsJumpToTheNextTickAndNeverHang) {
  WaitForEvents();  // nothing can happen: returns and is counted
  EXPECT_EQ(BlockedWaits(), 1);
  EXPECT_EQ(VirtualClockNow(), 0);

  TimerForm form(1000);
  form.Show();
  AdvanceVirtualClock(250);
  // Jumps only the 750 left until the tick at 1000, not a whole interval.
  WaitForEvents();
  EXPECT_EQ(form.ticks, (std::vector<long long>{1000}));
  // A wait loop of the kind network waits use: 20 ticks pass at once.
  while (form.ticks.size() < 21) WaitForEvents();
  // Each wait moves the clock to one tick, so the 21st comes at 21000.
  EXPECT_EQ(VirtualClockNow(), 21000);
  PumpPendingEvents();  // pumping does not move the clock
  EXPECT_EQ(VirtualClockNow(), 21000);
  // Still the one from the start: a wait that finds a tick does not count as blocked.
  EXPECT_EQ(BlockedWaits(), 1);
}

TEST_F(FormModel, PostedEventsRunAtTheNextPumpOrWaitBeforeTimers) {
  std::vector<std::string> log;
  TimerForm form(1000);
  form.timer.Timer = Record(&log, "tick");
  form.Show();
  // Posts again while the queue is being worked off. The new event waits for the next round, so an
  // event that keeps posting itself cannot hold up a pump for ever.
  PostHostEvent([&] {
    log.push_back("first");
    PostHostEvent(Record(&log, "posted by first"));
  });
  PostHostEvent(Record(&log, "second"));
  PumpPendingEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  // Runs the posted event and returns; the clock moves to the tick only in the wait after it.
  WaitForEvents();
  EXPECT_EQ(log.back(), "posted by first");
  WaitForEvents();
  EXPECT_EQ(log.back(), "tick");
  EXPECT_EQ(BlockedWaits(), 0);
}

TEST_F(FormModel, RunProgramEndsOnQuit) {
  TimerForm form(1000);
  form.timer.Timer = [&] {
    form.ticks.push_back(VirtualClockNow());
    // Asks to quit from within a tick, and the loop must end before a fourth one.
    if (form.ticks.size() == 3) HostQuitProgram();
  };
  form.Show();
  EXPECT_FALSE(HostQuitRequested());
  HostRunProgram();
  EXPECT_TRUE(HostQuitRequested());
  EXPECT_EQ(form.ticks.size(), 3u);
  // Clears the quit request too, so the runs below start without it.
  ResetPosixHost();
  EXPECT_FALSE(HostQuitRequested());
  // With nothing left that could happen, the native loop returns too; a timer
  // that never quits ends it after a virtual day.
  HostRunProgram();
  TimerForm endless(60000);
  endless.Show();
  HostRunProgram();
  // One tick a minute for 24 hours makes 1440.
  EXPECT_EQ(endless.ticks.size(), 24u * 60);
}

// A small dialog: a text box and OK and Cancel buttons that hide it.
class Dialog : public TestForm {
 public:
  // The references are set in the order of their declaration, so the text box comes first in the
  // tab order, then the two buttons. Both buttons hide the form and do not close it, so its fields
  // can be read after ShowModal without the close check having run.
  Dialog()
      : text(Add(kTextBox, "Text1", nullptr, 0, 0, 4095, 285)),
        ok(Add(kButton, "Command1", nullptr, 480, 3840, 1215, 375, "O&k")),
        cancel(Add(kButton, "Command2", nullptr, 2520, 3840, 1215, 375, "&Cancel")) {
    // Replaces the name given by TestForm, as this is the name the host records for an unexpected
    // modal form.
    name = "PathInput";
    ok.Click = [this] {
      okPressed = true;
      Hide();
    };
    cancel.Click = [this] { Hide(); };
  }
  Control& text;
  Control& ok;
  Control& cancel;
  // Set by the OK button alone; nothing in the class clears it for another show.
  bool okPressed = false;
};

TEST_F(FormModel, ModalScriptsActInOrder) {
  // Scripts are queued before the show, because ShowModal returns only once the dialog is gone.
  // Each show takes one script, the oldest first.
  PushModalScript([](Form& form) {
    form.Find("Text1")->SetCaption("D:\\Games\\");
    form.Find("Command1")->RaiseClick();
  });
  PushModalScript([](Form& form) { form.Find("Command2")->RaiseClick(); });
  Dialog first;
  first.ShowModal();
  EXPECT_TRUE(first.okPressed);
  EXPECT_EQ(first.text.caption, "D:\\Games\\");
  EXPECT_FALSE(first.IsVisible());
  EXPECT_EQ(PendingModalScripts(), 1);

  Dialog second;
  second.ShowModal();
  EXPECT_FALSE(second.okPressed);
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_TRUE(UnexpectedModalForms().empty());
  // Hiding ends the modal show without any close check or Unload.
  EXPECT_EQ(second.log, (std::vector<std::string>{"Load"}));
}

TEST_F(FormModel, ModalFormWithoutScriptOrLeftOpenIsCancelledAndRecorded) {
  Dialog dialog;
  // With no script waiting the host has to end the show itself, or the test would hang.
  dialog.ShowModal();
  EXPECT_FALSE(dialog.IsVisible());
  EXPECT_FALSE(dialog.okPressed);

  PushModalScript([](Form& form) { form.Find("Text1")->SetCaption("typed, never confirmed"); });
  dialog.ShowModal();
  EXPECT_FALSE(dialog.IsVisible());
  // Both shows are recorded, the one without a script and the one whose script left the dialog
  // open.
  EXPECT_EQ(UnexpectedModalForms(), (std::vector<std::string>{"PathInput", "PathInput"}));

  // Unloading from the script ends the modal show as well.
  PushModalScript([](Form& form) { form.Close(); });
  dialog.ShowModal();
  EXPECT_FALSE(dialog.IsLoaded());
  // A script that closes the form has dealt with it, so no third entry is added.
  EXPECT_EQ(UnexpectedModalForms().size(), 2u);
}

TEST_F(FormModel, MessageBoxesAnswerFromTheScript) {
  // An expected box is matched on its whole style, with icon and default button, and not only on
  // its set of buttons.
  const int question = kBoxYesNo | kBoxIconQuestion | kBoxDefault2;
  ExpectMessageBox("Are you sure you want to cancel installation?", question, kAnswerYes);
  ExpectMessageBox("Select a program to install.", kBoxOk, kAnswerOk);
  EXPECT_EQ(ShowMessageBox("Are you sure you want to cancel installation?", question),
            kAnswerYes);
  // Each answered box is taken off the front of the queue.
  EXPECT_EQ(PendingMessageBoxes().size(), 1u);
  EXPECT_EQ(ShowMessageBox("Select a program to install.", kBoxOk), kAnswerOk);
  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_EQ(ShownMessageBoxes().size(), 2u);
}

TEST_F(FormModel, UnexpectedMessageBoxesAreRecordedAndCancelled) {
  struct Case {
    int style, answer;
  } cases[] = {
      {kBoxOk, kAnswerOk},
      {kBoxOkCancel, kAnswerCancel},
      {kBoxYesNoCancel | kBoxIconExclamation, kAnswerCancel},
      {kBoxRetryCancel | kBoxIconCritical, kAnswerCancel},
      {kBoxYesNo | kBoxIconQuestion | kBoxDefault2, kAnswerNo},
      {kBoxAbortRetryIgnore | kBoxDefault3, kAnswerAbort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // The answer comes from the buttons: Cancel where there is one, otherwise No or Abort, and OK
    // for a box with nothing else. The default button has no say.
    EXPECT_EQ(ShowMessageBox("surprise", c.style), c.answer);
  }
  std::vector<ShownMessageBox> got = UnexpectedMessageBoxes();
  ASSERT_EQ(got.size(), 6u);
  // Index 4 is the Yes and No row of the table.
  EXPECT_EQ(got[4].text, "surprise");
  EXPECT_EQ(got[4].answer, kAnswerNo);

  // Another style, or another text, than the box expected next: recorded, and
  // the expected box stays pending.
  ResetPosixHost();
  ExpectMessageBox("Retry?", kBoxRetryCancel, kAnswerRetry);
  // Here the text fits and only the style differs; in the next call it is the other way round.
  EXPECT_EQ(ShowMessageBox("Retry?", kBoxYesNo), kAnswerNo);
  EXPECT_EQ(ShowMessageBox("Retry!", kBoxRetryCancel), kAnswerCancel);
  EXPECT_EQ(UnexpectedMessageBoxes().size(), 2u);
  ASSERT_EQ(PendingMessageBoxes().size(), 1u);
  // The expected box is still first in line after two misses and now gives its scripted answer.
  EXPECT_EQ(ShowMessageBox("Retry?", kBoxRetryCancel), kAnswerRetry);
  ResetPosixHost();  // the records were checked here, not by the fixture
}

}  // namespace
