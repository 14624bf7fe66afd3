// path_input_test.cpp: the real folder dialog opened by Browse on the selection page: a folder chosen in the list and confirmed, or the dialog cancelled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/robot.h"

namespace {

const char kCaption[] = "Brightwater Software Setup";
const char kDialogCaption[] = "Select installation folder";
const char kQuestion[] = "The specified folder does not exist.\r\nDo you want it to be created?";
// The demo branding's default folder name under the C: drive's root.
const char kRootProposal[] = "C:\\Brightwater Software";

const int kStartTimeoutMs = 60000;
const int kTimeoutMs = 10000;

class PathInputWindow : public testing::Test {
 protected:
  void SetUp() override {
    // Straight to the publisher's server, without the user's proxy.
    ASSERT_TRUE(SetUserInternetSetting("ProxyEnable", 0));
    ASSERT_TRUE(StartProgram(OwnFolder() + "DARovad.exe", &program_));
    window_ = WaitForWindow(kCaption, program_.processId, kStartTimeoutMs);
    ASSERT_TRUE(window_) << "no window captioned " << kCaption;
    ASSERT_TRUE(WaitUntil([&] { return FindShownControl(window_, "&Next >", "Button") != 0; }, kTimeoutMs));
    PressKey(window_, VK_RETURN);
    ASSERT_TRUE(WaitUntil(
        [&] { return FindShownControl(window_, "Select installation options", "Static") != 0; },
        kStartTimeoutMs));
    installPath_ = InstallPathLabel();
    ASSERT_TRUE(installPath_) << "no install folder on the selection page";
  }

  void TearDown() override {
    StopProgram(&program_);
    DeleteUserInternetSetting("ProxyEnable");
  }

  // The label of the frame "Install to folder": the only shown text that is a drive path.
  HWND InstallPathLabel() {
    for (HWND label : Descendants(window_, "Static")) {
      std::string text = WindowText(label);
      if (IsShown(label) && text.size() >= 3 && text[1] == ':' && text[2] == '\\') return label;
    }
    return 0;
  }

  // Browse by its access key; the dialog's window, or 0.
  HWND OpenDialog() {
    PressAltLetter(window_, 'w');
    return WaitForWindow(kDialogCaption, program_.processId, kTimeoutMs);
  }

  RunningProgram program_;
  HWND window_ = 0;
  HWND installPath_ = 0;
};

TEST_F(PathInputWindow, AFolderOpenedInTheListAndConfirmedBecomesTheInstallFolder) {
  // The proposal must be a missing folder, so that the question comes.
  RemoveDirectoryA(kRootProposal);
  ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(kRootProposal));
  const std::string before = WindowText(installPath_);

  HWND dialog = OpenDialog();
  ASSERT_TRUE(dialog) << "no folder dialog";
  std::vector<HWND> edits = Descendants(dialog, "Edit");
  std::vector<HWND> lists = Descendants(dialog, "ListBox");
  std::vector<HWND> drives = Descendants(dialog, "ComboBox");
  ASSERT_EQ(1u, edits.size());
  ASSERT_FALSE(lists.empty());
  ASSERT_EQ(1u, drives.size());
  HWND folderList = 0;
  for (HWND list : lists) {
    if (GetParent(list) == dialog) folderList = list;  // not the drive list's drop-down
  }
  ASSERT_TRUE(folderList);
  EXPECT_TRUE(FindControl(dialog, "O&k", "Button"));
  EXPECT_TRUE(FindControl(dialog, "&Cancel", "Button"));
  // The text box starts with the wizard's folder; the wizard takes no input meanwhile.
  EXPECT_EQ(before, WindowText(edits[0]));
  EXPECT_TRUE(WaitUntil([&] { return !IsEnabled(window_); }, kTimeoutMs));
  EXPECT_EQ(edits[0], FocusOf(dialog));
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(dialog, ScreenshotPath("path_input")));

  // Tab to the folder list, up to the drive's root, Enter opens it and proposes it.
  PressKey(dialog, VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return FocusOf(dialog) == folderList; }, kTimeoutMs));
  PressKey(dialog, VK_HOME);
  PressKey(dialog, VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return WindowText(edits[0]) == kRootProposal; }, kTimeoutMs))
      << WindowText(edits[0]);
  EXPECT_TRUE(IsWindowVisible(dialog));
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(dialog, ScreenshotPath("path_input_root")));

  // Enter on the open folder is Ok: the question, and Yes takes the folder.
  PressKey(dialog, VK_RETURN);
  std::string text;
  HWND box = WaitForMessageBox(program_.processId, kTimeoutMs, &text);
  ASSERT_TRUE(box) << "no question";
  EXPECT_EQ(kQuestion, text);
  ASSERT_TRUE(PressMessageBoxButton(box, "Yes"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kTimeoutMs));
  ASSERT_TRUE(WaitUntil([&] { return WindowText(installPath_) == kRootProposal; }, kTimeoutMs))
      << WindowText(installPath_);
  EXPECT_TRUE(WaitUntil([&] { return IsEnabled(window_); }, kTimeoutMs));
  // The dialog made nothing.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(kRootProposal));
}

TEST_F(PathInputWindow, CancelEscAndTheCloseBoxLeaveTheInstallFolder) {
  const std::string before = WindowText(installPath_);
  struct Case {
    const char* name;
    void (*leave)(HWND dialog);
  };
  const Case cases[] = {
      {"Cancel", [](HWND dialog) { ClickControl(FindControl(dialog, "&Cancel", "Button")); }},
      {"Esc", [](HWND dialog) { PressKey(dialog, VK_ESCAPE); }},
      {"close box", [](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog) << "no folder dialog";
    HWND edit = FindControl(dialog, before, "Edit");
    ASSERT_TRUE(edit);
    // Typed, then abandoned.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\Elsewhere"));
    c.leave(dialog);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kTimeoutMs));
    ASSERT_TRUE(WaitUntil([&] { return IsEnabled(window_); }, kTimeoutMs));
    EXPECT_EQ(before, WindowText(installPath_));
    std::string text;
    EXPECT_FALSE(WaitForMessageBox(program_.processId, 300, &text)) << text;
  }
}

TEST_F(PathInputWindow, AnotherDriveShowsItsCurrentFolderAndProposesIt) {
  HWND dialog = OpenDialog();
  ASSERT_TRUE(dialog) << "no folder dialog";
  HWND edit = Descendants(dialog, "Edit").at(0);
  HWND drives = Descendants(dialog, "ComboBox").at(0);
  const LRESULT count = SendMessageA(drives, CB_GETCOUNT, 0, 0);
  if (count < 2) GTEST_SKIP() << "only one drive";
  const LRESULT first = SendMessageA(drives, CB_GETCURSEL, 0, 0);
  ASSERT_GE(first, 0);
  // Tab past the folder list; a closed drop-down list changes drive with the arrow keys.
  PressKey(dialog, VK_TAB);
  PressKey(dialog, VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return FocusOf(dialog) == drives; }, kTimeoutMs));
  PressKey(dialog, first + 1 < count ? VK_DOWN : VK_UP);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageA(drives, CB_GETCURSEL, 0, 0) != first; }, kTimeoutMs));
  char drive[8] = "";
  SendMessageA(drives, CB_GETLBTEXT, SendMessageA(drives, CB_GETCURSEL, 0, 0),
               reinterpret_cast<LPARAM>(drive));
  const std::string suffix = "\\Brightwater Software";
  // A drive that can be read proposes its current folder; one that cannot goes back.
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::string text = WindowText(edit);
        bool proposed = text.size() > suffix.size() && (text[0] | 0x20) == (drive[0] | 0x20) &&
                        text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
        return proposed || SendMessageA(drives, CB_GETCURSEL, 0, 0) == first;
      },
      kTimeoutMs))
      << drive << " " << WindowText(edit);
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(dialog, ScreenshotPath("path_input_drive")));
  PressKey(dialog, VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kTimeoutMs));
}

TEST_F(PathInputWindow, AnExistingFolderTypedInShortFormComesBackInItsLongForm) {
  const std::string folder = "C:\\Program Files";
  char buffer[MAX_PATH] = "";
  DWORD length = GetShortPathNameA(folder.c_str(), buffer, sizeof buffer);
  const std::string shortForm(buffer, length < sizeof buffer ? length : 0);
  if (shortForm.empty() || shortForm == folder) GTEST_SKIP() << "no short names here";

  HWND dialog = OpenDialog();
  ASSERT_TRUE(dialog) << "no folder dialog";
  HWND edit = Descendants(dialog, "Edit").at(0);
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shortForm.c_str()));
  // Enter in the text box is Ok.
  ASSERT_EQ(edit, FocusOf(dialog));
  PressKey(dialog, VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kTimeoutMs));
  ASSERT_TRUE(WaitUntil([&] { return WindowText(installPath_) == folder; }, kTimeoutMs))
      << shortForm << " gave " << WindowText(installPath_);
}

}  // namespace
