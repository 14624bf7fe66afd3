// pseudo_language_test.cpp: the real wizard in the pseudo-language, whose every text is marked: a text still left in the code shows unmarked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/robot.h"

namespace {

const char kMark[] = "[!!! ";
// "%1 Setup" accented and padded, around the default branding's family.
const char kCaption[] = "[!!! Brightwater Software S\xE9t\xFCp ~~ !!!]";
const char kPickerCaption[] = "[!!! S\xE9l\xE9\xE7t \xEE\xF1st\xE5ll\xE5t\xEE\xF6\xF1 f\xF6ld\xE9r ~~~~~~~~ !!!]";
const char kAboutCaption[] = "[!!! \xC5" "b\xF6\xFCt DARovad... ~~~ !!!]";
// What the wizard shows that is not its own text: the branding's, which its
// publisher words, and the version resource's (a folder is told by its drive).
const char* const kNotOurs[] = {"Brightwater's Harbour", "http://www.brightwater.example/", "E-mail:",
                                "Brightwater Support <support@brightwater.example>",
                                "Copyright (C) 2026 DARovad Project"};

const int kStartTimeoutMs = 60000;
const int kTimeoutMs = 5000;

bool NotOurs(const std::string& text) {
  for (const char* branding : kNotOurs)
    if (text == branding) return true;
  return text.size() > 2 && text[1] == ':' && text[2] == '\\';  // a folder
}

// The visible controls' texts that lack the mark; text boxes hold what the user
// types, lists the catalogue's names and the system's drives and folders.
std::vector<std::string> Unmarked(HWND window) {
  std::vector<std::string> found;
  for (HWND control : Descendants(window)) {
    const std::string kind = ClassOf(control);
    if (!IsShown(control) || kind == "Edit" || kind == "ListBox" || kind == "ComboBox") continue;
    std::string text = WindowText(control);
    if (!text.empty() && text.find(kMark) == std::string::npos && !NotOurs(text)) found.push_back(text);
  }
  return found;
}

class PseudoLanguage : public testing::Test {
 protected:
  void TearDown() override { StopProgram(&program_); }

  void Start() {
    ASSERT_TRUE(StartProgram(OwnFolder() + "DARovad.exe", &program_, "/lang=qps"));
    window_ = WaitForWindow(kCaption, program_.processId, kStartTimeoutMs);
    ASSERT_TRUE(window_) << "no window captioned " << kCaption;
  }

  // Waits for the page whose title starts with the accented words, then checks and pictures it.
  void CheckPage(const std::string& title, const std::string& name) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          for (HWND control : Descendants(window_, "Static"))
            if (IsShown(control) && WindowText(control).compare(0, title.size(), title) == 0) return true;
          return false;
        },
        kTimeoutMs))
        << name;
    CheckWindow(window_, name);
  }

  void CheckWindow(HWND window, const std::string& name) {
    Sleep(300);  // the last change's repaint, for the picture only
    EXPECT_TRUE(SaveScreenshot(window, ScreenshotPath("pseudo-" + name)));
    for (const std::string& text : Unmarked(window)) ADD_FAILURE() << name << " shows an unmarked text: " << text;
  }

  // A window of the wizard's own, checked, then closed with Esc.
  void CheckDialog(const std::string& caption, const std::string& name) {
    HWND dialog = WaitForWindow(caption, program_.processId, kTimeoutMs);
    ASSERT_TRUE(dialog) << "no window captioned " << caption;
    CheckWindow(dialog, name);
    PressKey(dialog, VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsShown(dialog); }, kTimeoutMs));
  }

  // The box's text is marked; Wine words its buttons.
  void CheckBox(const std::string& answer) {
    std::string text;
    HWND box = WaitForMessageBox(program_.processId, kTimeoutMs, &text);
    ASSERT_TRUE(box);
    EXPECT_EQ(text.compare(0, 5, kMark), 0) << text;
    ASSERT_TRUE(PressMessageBoxButton(box, answer));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kTimeoutMs));
  }

  RunningProgram program_;
  HWND window_ = 0;
};

TEST_F(PseudoLanguage, EveryPageAndBoxShowsOnlyMarkedTexts) {
  Start();
  if (HasFatalFailure()) return;
  CheckPage("[!!! W\xE9l\xE7\xF6m\xE9", "welcome");
  ClickBrandButton(window_);
  CheckDialog(kAboutCaption, "about");

  // The proxy off (Alt+X) when the user's settings turned it on, so that Next goes on without one.
  for (HWND box : Descendants(window_, "Button")) {
    if (WindowText(box).find("pr\xF6&x\xFD") == std::string::npos || !IsChecked(box)) continue;
    PressAltLetter(window_, 'x');
    ASSERT_TRUE(WaitUntil([&] { return !IsChecked(box); }, kTimeoutMs));
  }
  PressKey(window_, VK_RETURN);
  CheckPage("[!!! S\xE9l\xE9\xE7t \xEE\xF1st\xE5ll\xE5t\xEE\xF6\xF1", "selection");
  // Next with nothing selected says why in a box.
  PressKey(window_, VK_RETURN);
  CheckBox("OK");

  // Browse last: Enter would press it once it has the focus.
  PressAltLetter(window_, 'w');
  CheckDialog(kPickerCaption, "folder-picker");

  PressKey(window_, VK_ESCAPE);
  CheckBox("Yes");
  CheckPage("[!!! S\xE9t\xFCp \xE7\xE5\xF1\xE7\xE9l\xE9" "d", "canceled");
}

TEST_F(PseudoLanguage, TheUsageBoxIsMarked) {
  ASSERT_TRUE(StartProgram(OwnFolder() + "DARovad.exe", &program_, "/lang=qps /?"));
  std::string text;
  HWND box = WaitForMessageBox(program_.processId, kStartTimeoutMs, &text);
  ASSERT_TRUE(box);
  EXPECT_EQ(text.compare(0, 15, "[!!! \xDCs\xE5g\xE9: D\xC5R"), 0) << text;
  ASSERT_TRUE(PressMessageBoxButton(box, "OK"));
  DWORD exitCode = 1;
  EXPECT_TRUE(WaitForExit(program_, kTimeoutMs, &exitCode));
  EXPECT_EQ(0u, exitCode);
}

}  // namespace
