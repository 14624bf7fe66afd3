// chrome_host_test.cpp: the Win32 host's side of the window chrome under Wine: labels sized to their text, link fonts, the form's mouse moves, the small icon's failures, the shell's refusals.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "host/shell_open.h"
#include "host/win32/form_host_win32.h"
#include "ui/form.h"
#include "ui/form_host.h"
#include "ui/small_icon.h"

namespace {

// Shows a small form in real windows and compares what Windows reports with what the form model
// holds, converting between the window's pixels and the model's twips. The fixture creates and
// shows a new form for each test, and the tests then change the model or send window messages and
// look at the other side. The last test needs no form and checks which targets the shell opener
// turns down.
int TwipsOf(int pixels) { return static_cast<int>(std::lround(pixels * HostTwipsPerPixelX())); }

class ChromeForm : public Form {
 public:
  ChromeForm() : Form("ChromeForm") {
    caption = "Chrome test";
    left = 300;
    top = 300;
    width = 4575;
    height = 1575;
    // The three labels differ in their sizing: this one fits its text both ways, the next has a
    // fixed width and grows down, and the third keeps its design size.
    line = &Add(kLabel, "Line", nullptr, 120, 120, 300, 195, "Hi");
    line->autoSize = true;
    wrapped = &Add(kLabel, "Wrapped", nullptr, 120, 720, 1500, 195, "short");
    wrapped->autoSize = true;
    wrapped->wordWrap = true;
    fixed = &Add(kLabel, "Fixed", nullptr, 120, 1200, 300, 195, "a text wider than its label");
    ok = &Add(kButton, "OK", nullptr, 3600, 120, 855, 375, "O&K");
  }
  Control* line;
  Control* wrapped;
  Control* fixed;
  Control* ok;
};

class ChromeHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<ChromeForm>();
    form->Show();
    window = HostWindowOfForm(*form);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use window
    // without checking it.
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { form.reset(); }

  SIZE PixelSize(const Control* control) {
    RECT rect;
    // This is the outer size; it can equal the bare text extent only while the label has no
    // border.
    GetWindowRect(HostWindowOf(*control), &rect);
    SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
    return size;
  }
  SIZE TextExtent(const Control* control) {
    HWND label = HostWindowOf(*control);
    HDC dc = GetDC(label);
    // A fresh DC holds the system font, so the label's own font is selected before measuring and
    // the old one put back before the DC is released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(dc, control->caption.c_str(), static_cast<int>(control->caption.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    return size;
  }

  std::unique_ptr<ChromeForm> form;
  HWND window = 0;
};

TEST_F(ChromeHostTest, LabelsSizedToTheirTextFollowTheirCaptionAndFont) {
  SIZE first = PixelSize(form->line);
  EXPECT_EQ(TextExtent(form->line).cx, first.cx);
  EXPECT_EQ(TextExtent(form->line).cy, first.cy);
  // The size found by the host must also come back into the model, in twips.
  EXPECT_EQ(form->line->width, TwipsOf(first.cx));

  form->line->SetCaption("Brightwater Support <support@brightwater.example>");
  SIZE longer = PixelSize(form->line);
  EXPECT_EQ(TextExtent(form->line).cx, longer.cx);
  EXPECT_GT(longer.cx, first.cx);
  EXPECT_EQ(form->line->width, TwipsOf(longer.cx));

  FontSpec big = form->line->font;
  big.size = 16;
  form->line->SetFont(big);
  EXPECT_GT(PixelSize(form->line).cy, longer.cy);

  // A wrapping label keeps its width and grows down; one not sized keeps its design.
  SIZE oneLine = PixelSize(form->wrapped);
  form->wrapped->SetCaption("a text that takes more than one line in a label this narrow");
  EXPECT_EQ(oneLine.cx, PixelSize(form->wrapped).cx);
  EXPECT_GT(PixelSize(form->wrapped).cy, oneLine.cy);
  EXPECT_EQ(1500, form->wrapped->width);
  EXPECT_EQ(300, form->fixed->width);
}

TEST_F(ChromeHostTest, ItalicAndUnderlinedFonts) {
  // The same label goes through the rows in turn, so the third row also checks that italic is
  // switched off again.
  struct Case {
    bool italic, underline;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.italic << c.underline);
    FontSpec spec = form->line->font;
    spec.italic = c.italic;
    spec.underline = c.underline;
    form->line->SetFont(spec);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(HostWindowOf(*form->line), WM_GETFONT, 0, 0));
    LOGFONTA made = {};
    ASSERT_NE(GetObjectA(font, sizeof made, &made), 0);
    EXPECT_EQ(c.italic, made.lfItalic != 0);
    EXPECT_EQ(c.underline, made.lfUnderline != 0);
  }
}

TEST_F(ChromeHostTest, TheFormsBackgroundRaisesItsMouseMoves) {
  int moves = 0, lastX = -1, lastY = -1;
  form->MouseMove = [&](int, int, int x, int y) {
    ++moves;
    lastX = x;
    lastY = y;
  };
  // The message carries client pixels and the handler receives twips: at 15 twips a pixel, 200 and
  // 90 arrive as 3000 and 1350.
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(200, 90));
  EXPECT_EQ(1, moves);
  EXPECT_EQ(TwipsOf(200), lastX);
  EXPECT_EQ(TwipsOf(90), lastY);
  // Over a label, the label has it, not the form.
  int overLabel = 0;
  form->fixed->MouseMove = [&](int, int, int, int) { ++overLabel; };
  SendMessageA(HostWindowOf(*form->fixed), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(1, overLabel);
  EXPECT_EQ(1, moves);
}

TEST_F(ChromeHostTest, AnIconTheProgramLacksLeavesTheWindowsIcon) {
  // The test program has no icon resources: nothing can be loaded, nothing changes.
  HICON before = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
  // 70000 does not fit the 16 bits of a resource number; cut down, it would become 4464. The other
  // rows cover a negative number, empty and unknown names, and a default argument.
  for (const IconArgument& icon :
       {IconNumbered(1), IconNumbered(70000), IconNumbered(-1), IconNamed(""), IconNamed("NOSUCHICON"),
        IconArgument()}) {
    SetSmallIcon(*form, icon);
    EXPECT_EQ(before, reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0)));
  }
}

TEST(ShellOpenWin32, RefusesWhatIsNoWebOrMailAddress) {
  // The rows cover local programs, a web address followed by a space and more text, a file
  // address, a mail address without a recipient, and no text at all.
  for (const char* target : {"calc.exe", "C:\\Windows\\notepad.exe", "http://host.example/ -x",
                             "file:///C:/Windows/notepad.exe", "mailto:", ""}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(ShellOpen(nullptr, target));
  }
}

}  // namespace
