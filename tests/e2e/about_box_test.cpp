// about_box_test.cpp: the real window's chrome, driven from outside: the small icon, the links' layout, the About box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/robot.h"

namespace {

const char kCaption[] = "Brightwater Software Setup";
const char kWelcomeTitle[] = "Welcome to the Brightwater Software Setup wizard";
const char kAboutCaption[] = "About DARovad...";
const int kStartTimeoutMs = 60000;
const int kTimeoutMs = 5000;

// A control's place in its top-level window's client area, in pixels.
RECT ClientRectOf(HWND control, HWND topLevel) {
  RECT rect = {};
  GetWindowRect(control, &rect);
  MapWindowPoints(0, topLevel, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

class AboutBox : public testing::Test {
 protected:
  void SetUp() override {
    // No proxy: the welcome page shows nothing between its options and the links.
    ASSERT_TRUE(SetUserInternetSetting("ProxyEnable", 0));
    ASSERT_TRUE(StartProgram(OwnFolder() + "DARovad.exe", &program_));
    window_ = WaitForWindow(kCaption, program_.processId, kStartTimeoutMs);
    ASSERT_TRUE(window_) << "no window captioned " << kCaption;
    ASSERT_TRUE(WaitUntil([&] { return FindShownControl(window_, kWelcomeTitle) != 0; }, kTimeoutMs));
  }
  void TearDown() override {
    StopProgram(&program_);
    DeleteUserInternetSetting("ProxyEnable");
  }

  RunningProgram program_;
  HWND window_ = 0;
};

// The small icon is not checked from here: Wine answers WM_GETICON from another process with nothing.
TEST_F(AboutBox, TheLinksOnTheWelcomePageAreWhole) {
  // Each link label is as wide as its text and stays on the page, one under the other.
  const char* const labels[] = {"Brightwater's Harbour", "http://www.brightwater.example/",
                                "E-mail:", "Brightwater Support <support@brightwater.example>"};
  HWND page = 0;
  int below = 0;
  for (const char* text : labels) {
    SCOPED_TRACE(text);
    HWND label = FindShownControl(window_, text, "Static");
    ASSERT_TRUE(label);
    if (page == 0) page = GetParent(label);
    RECT pageRect, rect = ClientRectOf(label, window_);
    GetWindowRect(page, &pageRect);
    MapWindowPoints(0, window_, reinterpret_cast<POINT*>(&pageRect), 2);
    EXPECT_GE(rect.top, below);
    EXPECT_LE(rect.right, pageRect.right);
    EXPECT_LE(rect.bottom, pageRect.bottom);
    EXPECT_GT(rect.right - rect.left, static_cast<LONG>(std::string(text).size()) * 3);
    below = rect.bottom;
  }
  Sleep(300);  // the last repaint
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("welcome_links")));
}

TEST_F(AboutBox, OpensFromTheBrandButtonAndClosesWithEnterOrEsc) {
  ClickBrandButton(window_);
  HWND about = WaitForWindow(kAboutCaption, program_.processId, kTimeoutMs);
  ASSERT_TRUE(about) << "no window captioned " << kAboutCaption;
  // Modal: the wizard takes no input while the box is open.
  EXPECT_TRUE(WaitUntil([&] { return !IsEnabled(window_); }, kTimeoutMs));
  EXPECT_EQ(window_, GetWindow(about, GW_OWNER));

  HWND ok = FindControl(about, "O&K", "Button");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(IsDefaultButton(ok));
  RECT client;
  GetClientRect(about, &client);
  const char* const texts[] = {"DARovad v1.02.0001", "Copyright (C) 2026 DARovad Project",
                               "Hollowmere's Realm - http://www.hollowmere.example/",
                               "E-mail:  info@hollowmere.example"};
  int below = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    HWND label = FindShownControl(about, text, "Static");
    ASSERT_TRUE(label);
    RECT rect = ClientRectOf(label, about);
    EXPECT_GE(rect.top, below);
    EXPECT_LE(rect.right, client.right);
    EXPECT_LE(rect.bottom, client.bottom);
    below = rect.bottom;
  }
  // The box centred on the screen.
  RECT outer;
  GetWindowRect(about, &outer);
  EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, (outer.left + outer.right) / 2, 8);

  Sleep(300);  // the last repaint
  EXPECT_TRUE(SaveScreenshot(about, ScreenshotPath("about")));

  // The mouse over the web page's link underlines it (looked at in the picture).
  RECT web;
  GetWindowRect(FindShownControl(about, texts[2], "Static"), &web);
  SetCursorPos(web.left + 20, web.top + 5);
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(about, ScreenshotPath("about_hover")));

  PressKey(about, VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }, kTimeoutMs));
  EXPECT_TRUE(WaitUntil([&] { return IsEnabled(window_); }, kTimeoutMs));

  // Each showing is a box of its own; Esc closes it as well.
  ClickBrandButton(window_);
  about = WaitForWindow(kAboutCaption, program_.processId, kTimeoutMs);
  ASSERT_TRUE(about);
  PressKey(about, VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }, kTimeoutMs));
}

}  // namespace
