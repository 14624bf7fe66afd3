// wizard_window_test.cpp: the real wizard window, driven from outside: start-up, pages, close check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/robot.h"

namespace {

// The default branding's texts.
const char kCaption[] = "Brightwater Software Setup";
// This title also serves as the sign that the welcome page is up: StartWizard waits for it, and
// the tests wait for it to vanish to tell that the page was left.
const char kWelcomeTitle[] = "Welcome to the Brightwater Software Setup wizard";
const char kQuestion[] = "Are you sure you want to cancel installation?";
// The whole text is looked up as one static control, so the line breaks are part of what must
// match.
const char kCanceledMessage[] =
    "The wizard was interrupted before the selected programs could be completely installed."
    "\r\n\r\nTo resume installation at a later time, please run the installation again."
    "\r\n\r\n\r\nClick \"Close\" to exit the Setup wizard.";

// Wine's first start in a prefix can take a while; later waits are for one repaint.
const int kStartTimeoutMs = 60000;
const int kTimeoutMs = 5000;

// Each test gets a run of the program of its own, in program_ and window_. A failed ASSERT inside
// a helper returns from that helper only; the test goes on unless it checks HasFatalFailure
// itself.
class WizardWindow : public testing::Test {
 protected:
  void SetUp() override {
    // The proxy take-over reads the user's Internet settings at load.
    ASSERT_TRUE(SetUserInternetSetting("ProxyEnable", 1));
    // Host and port are seeded as one value; the first test expects the wizard to show them split
    // into two fields, "proxy.example" and "8080".
    ASSERT_TRUE(SetUserInternetSetting("ProxyServer", std::string("proxy.example:8080")));
    StartWizard();
  }

  // Called by SetUp, and again by the last test once it has stopped a run. It overwrites program_
  // and window_, so a former run must be stopped first, or TearDown would no longer reach it.
  void StartWizard() {
    ASSERT_TRUE(StartProgram(OwnFolder() + "DARovad.exe", &program_));
    window_ = WaitForWindow(kCaption, program_.processId, kStartTimeoutMs);
    ASSERT_TRUE(window_) << "no window captioned " << kCaption;
    // Settled once the welcome page shows.
    ASSERT_TRUE(WaitUntil([&] { return Shown(kWelcomeTitle) != 0; }, kTimeoutMs));
  }

  // GoogleTest calls this also after a failed SetUp, an early return or a skip, so program_ may be
  // one that did not start, or one that the last test has already stopped.
  void TearDown() override {
    StopProgram(&program_);
    DeleteUserInternetSetting("ProxyEnable");
    DeleteUserInternetSetting("ProxyServer");
  }

  // Zero means that no such control is visible at this moment, so the same call serves to wait for
  // a page to appear and to wait for it to vanish.
  HWND Shown(const std::string& text, const std::string& className = "") {
    return FindShownControl(window_, text, className);
  }
  // Unlike Shown, this does not ask for a visible control, so callers check IsShown themselves.
  // The caption is matched with its ampersand; where a test expects the caption to change, it
  // keeps the handle instead.
  HWND Button(const std::string& caption) { return FindControl(window_, caption, "Button"); }

  // Waits for the question, checks it and answers it.
  void AnswerQuestion(const std::string& answer) {
    std::string text;
    HWND box = WaitForMessageBox(program_.processId, kTimeoutMs, &text);
    ASSERT_TRUE(box) << "no question";
    EXPECT_EQ(kQuestion, text);
    EXPECT_TRUE(FindControl(box, "&Yes", "Button"));
    ASSERT_TRUE(PressMessageBoxButton(box, answer));
    // The box must be gone before the caller goes on, or a later wait for a message box could find
    // this one again.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kTimeoutMs));
  }

  void Screenshot(const std::string& name) {
    Sleep(300);  // the last change's repaint
    EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath(name)));
  }

  // Next on the welcome page fetches the catalogue: the seeded proxy does not
  // exist, so the scenarios that go on to the selection page turn it off first.
  void TurnProxyOff() {
    HWND useProxy = Shown("Use a pro&xy server", "Button");
    ASSERT_TRUE(useProxy);
    // The letter is the one after the ampersand in the caption. The key toggles the box, so this
    // works only from the checked state that the seeded settings give; from the unchecked state
    // the wait below would time out.
    PressAltLetter(window_, 'x');
    ASSERT_TRUE(WaitUntil([&] { return !IsChecked(useProxy); }, kTimeoutMs));
  }

  // Works from any page where Esc brings up the question, and leaves the wizard on the canceled
  // page with Close as its default button. Both tests of that page start from here.
  void ConfirmCancel() {
    PressKey(window_, VK_ESCAPE);
    AnswerQuestion("Yes");
    // The canceled page shows before its buttons change: both are awaited.
    ASSERT_TRUE(WaitUntil(
        [&] {
          // Looked up anew in each poll, because the caption may not be there yet; the check of
          // close below keeps a zero handle away from the state queries.
          HWND close = Button("&Close");
          return Shown("Setup canceled") != 0 && close && IsShown(close) && IsEnabled(close) &&
                 IsDefaultButton(close) && !IsShown(Button("< &Back")) && !IsShown(Button("&Next >"));
        },
        kTimeoutMs));
  }

  // The last test reads the process member to tell whether a run is current or a new one must be
  // started.
  RunningProgram program_;
  HWND window_ = 0;
};

// The box is expected checked and its fields filled because SetUp seeded the user's settings. The
// second half toggles the box twice, so that both the hiding and the return of the fields are
// seen.
TEST_F(WizardWindow, StartsOnTheWelcomePageWithTheSystemProxy) {
  EXPECT_TRUE(Shown("Click \"Next\" to start.", "Static"));
  for (const char* option : {"&Download only, do not install", "O&ffline installation"}) {
    SCOPED_TRACE(option);
    HWND box = Shown(option, "Button");
    ASSERT_TRUE(box);
    EXPECT_FALSE(IsChecked(box));
  }
  HWND useProxy = Shown("Use a pro&xy server", "Button");
  ASSERT_TRUE(useProxy);
  EXPECT_TRUE(IsChecked(useProxy));
  for (const char* field : {"Address:", "Port:"}) EXPECT_TRUE(Shown(field, "Static")) << field;
  EXPECT_TRUE(Shown("proxy.example", "Edit"));
  EXPECT_TRUE(Shown("8080", "Edit"));
  for (const char* link : {"Brightwater's Harbour", "http://www.brightwater.example/", "E-mail:",
                           "Brightwater Support <support@brightwater.example>"})
    EXPECT_TRUE(Shown(link, "Static")) << link;

  HWND back = Button("< &Back"), next = Button("&Next >"), cancel = Button("Cancel");
  ASSERT_TRUE(back && next && cancel);
  EXPECT_FALSE(IsEnabled(back));
  EXPECT_TRUE(IsEnabled(next));
  EXPECT_TRUE(IsDefaultButton(next));
  EXPECT_TRUE(IsShown(cancel) && IsEnabled(cancel));
  Screenshot("welcome");

  // The accelerator toggles the box, and the proxy fields follow it both ways.
  PressAltLetter(window_, 'x');
  ASSERT_TRUE(WaitUntil([&] { return !IsChecked(useProxy); }, kTimeoutMs));
  // The box and its fields are awaited separately, since the fields may follow a moment after the
  // box has changed.
  EXPECT_TRUE(WaitUntil([&] { return !Shown("Address:") && !Shown("proxy.example"); }, kTimeoutMs));
  PressAltLetter(window_, 'x');
  ASSERT_TRUE(WaitUntil([&] { return IsChecked(useProxy); }, kTimeoutMs));
  EXPECT_TRUE(WaitUntil([&] { return Shown("Address:") && Shown("8080"); }, kTimeoutMs));
}

TEST_F(WizardWindow, NextAndBackMoveBetweenWelcomeAndSelection) {
  // Both handles are kept through the page changes, so the test also requires that the same two
  // buttons serve both pages.
  HWND back = Button("< &Back"), next = Button("&Next >");
  ASSERT_TRUE(back && next);
  TurnProxyOff();
  PressKey(window_, VK_RETURN);  // the default button
  ASSERT_TRUE(WaitUntil([&] { return Shown("Select installation options") != 0; }, kTimeoutMs));
  // The handler shows the new page before it hides the old one and sets the
  // buttons: each is awaited, since the robot may look in between.
  EXPECT_TRUE(WaitUntil([&] { return !Shown(kWelcomeTitle); }, kTimeoutMs));
  EXPECT_TRUE(Shown("Install to folder", "Button"));
  EXPECT_TRUE(Shown("Bro&wse...", "Button"));
  EXPECT_EQ("&Next >", WindowText(next));
  EXPECT_TRUE(WaitUntil([&] { return IsEnabled(back); }, kTimeoutMs));
  Screenshot("selection");

  // With nothing selected Next refuses to move, says why, and leaves the focus in the list.
  ClickControl(next);
  std::string text;
  HWND box = WaitForMessageBox(program_.processId, kTimeoutMs, &text);
  ASSERT_TRUE(box);
  EXPECT_EQ("Select a program to install.", text);
  EXPECT_EQ(1u, Descendants(box, "Button").size()) << "OK only";
  ASSERT_TRUE(PressMessageBoxButton(box, "OK"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kTimeoutMs));
  EXPECT_TRUE(Shown("Select installation options"));
  // The focus may come back a moment after the box is gone, so it is awaited and not read once.
  EXPECT_TRUE(WaitUntil([&] { return ClassOf(FocusOf(window_)) == "ListBox"; }, kTimeoutMs));

  ClickControl(back);
  ASSERT_TRUE(WaitUntil([&] { return Shown(kWelcomeTitle) != 0; }, kTimeoutMs));
  EXPECT_TRUE(WaitUntil([&] { return !Shown("Select installation options"); }, kTimeoutMs));
  EXPECT_TRUE(WaitUntil([&] { return !IsEnabled(back); }, kTimeoutMs));
  EXPECT_EQ("&Next >", WindowText(next));
}

// Follows a single button handle from selection to download and back, while its caption goes from
// Next to Finish and back to Next. It needs an entry in the list, and is skipped without one.
TEST_F(WizardWindow, FinishOnTheDownloadPageTurnsBackIntoNext) {
  HWND next = Button("&Next >");
  ASSERT_TRUE(next);
  TurnProxyOff();
  ClickControl(next);
  ASSERT_TRUE(WaitUntil([&] { return Shown("Select installation options") != 0; }, kTimeoutMs));
  std::vector<HWND> lists = Descendants(window_, "ListBox");
  ASSERT_EQ(1u, lists.size());
  DWORD_PTR count = 0;
  // The form with a time-out keeps a hung wizard from blocking the test for good, as a plain
  // SendMessage would.
  SendMessageTimeoutA(lists[0], LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count);
  if (count == 0) GTEST_SKIP() << "no catalogue, so no program to select";

  RECT item;
  // The list belongs to another process, but this is a standard message below WM_USER, so Windows
  // carries the RECT across; a pointer in a private message would not be carried.
  SendMessageTimeoutA(lists[0], LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item),
                      SMTO_ABORTIFHUNG, 2000, 0);
  // The rectangle is in the list's client coordinates, while the click needs screen coordinates.
  // The click lands halfway down the first item: for a top of 26 and a bottom of 39, 6 pixels
  // below the corner.
  POINT corner = {item.left, item.top};
  ClientToScreen(lists[0], &corner);
  ClickAt(corner.x + 10, corner.y + (item.bottom - item.top) / 2);
  ClickControl(next);
  ASSERT_TRUE(WaitUntil([&] { return Shown("Download program files") != 0; }, kTimeoutMs));
  EXPECT_TRUE(WaitUntil([&] { return WindowText(next) == "&Finish"; }, kTimeoutMs));
  HWND addIcons = Shown("Add &program group and icons to Start menu", "Button");
  ASSERT_TRUE(addIcons);
  EXPECT_TRUE(IsChecked(addIcons));
  Screenshot("download");

  ClickControl(Button("< &Back"));
  ASSERT_TRUE(WaitUntil([&] { return Shown("Select installation options") != 0; }, kTimeoutMs));
  EXPECT_TRUE(WaitUntil([&] { return WindowText(next) == "&Next >"; }, kTimeoutMs)) << WindowText(next);
}

TEST_F(WizardWindow, EveryCloseAttemptAsksAndNoChangesNothing) {
  HWND back = Button("< &Back"), next = Button("&Next >"), cancel = Button("Cancel");
  ASSERT_TRUE(back && next && cancel);
  struct Attempt {
    const char* name;
    std::function<void()> make;
  };
  // The close command is posted, not sent: a sent message would return only after its handler,
  // which may be waiting for the answer that this test has yet to give.
  const Attempt attempts[] = {
      {"Esc", [&] { PressKey(window_, VK_ESCAPE); }},
      {"Cancel clicked", [&] { ClickControl(cancel); }},
      {"close box", [&] { PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  // All the attempts go to one process, so each later one also shows that the wizard can ask again
  // after a No.
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.name);
    attempt.make();
    AnswerQuestion("No");
    EXPECT_TRUE(Shown(kWelcomeTitle));
    EXPECT_FALSE(Shown("Setup canceled"));
    EXPECT_EQ("Cancel", WindowText(cancel));
    EXPECT_TRUE(IsShown(back) && !IsEnabled(back));
    EXPECT_TRUE(IsShown(next) && IsEnabled(next));
    EXPECT_TRUE(IsWindow(window_));
  }
}

TEST_F(WizardWindow, ConfirmedCancelShowsTheCanceledPage) {
  // From the selection page, to see that the page left is hidden.
  TurnProxyOff();
  PressKey(window_, VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return Shown("Select installation options") != 0; }, kTimeoutMs));
  ConfirmCancel();
  // ConfirmCancel waits for the new page and its buttons, but not for the old page to go.
  EXPECT_TRUE(WaitUntil([&] { return !Shown("Select installation options"); }, kTimeoutMs));
  EXPECT_TRUE(Shown(kCanceledMessage, "Static"));
  HWND close = Button("&Close");
  ASSERT_TRUE(close);
  // ConfirmCancel has already waited for one moment when all of this held; the separate checks
  // name the state that fails.
  EXPECT_TRUE(IsShown(close) && IsEnabled(close));
  EXPECT_TRUE(IsDefaultButton(close));
  EXPECT_FALSE(IsShown(Button("< &Back")));
  EXPECT_FALSE(IsShown(Button("&Next >")));
  Screenshot("canceled");
}

TEST_F(WizardWindow, AfterCancelEveryCloseEndsTheProgramWithoutAQuestion) {
  struct Attempt {
    const char* name;
    std::function<void()> make;
  };
  const Attempt attempts[] = {
      {"Esc", [&] { PressKey(window_, VK_ESCAPE); }},
      {"Close clicked", [&] { ClickControl(Button("&Close")); }},
      {"close box", [&] { PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.name);
    // The first pass uses the run that SetUp started. The later ones need a new run, because the
    // pass before has ended its program.
    if (!program_.process) {
      StartWizard();
      // A failed ASSERT in StartWizard does not end this test, and the steps below need a live
      // window.
      if (HasFatalFailure()) return;
    }
    ConfirmCancel();
    attempt.make();
    // Starts as a failure, so that a wait that stores no code cannot pass for a clean exit.
    DWORD exitCode = 1;
    EXPECT_TRUE(WaitForExit(program_, kTimeoutMs, &exitCode)) << "still running";
    EXPECT_EQ(0u, exitCode);
    EXPECT_FALSE(WaitForMessageBox(program_.processId, 0, 0)) << "asked again";
    // Clears the way for the next pass, which starts a new run with the proxy settings from SetUp
    // still in place.
    StopProgram(&program_);
  }
}

}  // namespace
