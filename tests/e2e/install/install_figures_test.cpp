// install_figures_test.cpp: the figures under the file bar of the real wizard: a slow archive's bytes, speed and time left moving, an archive's files unpacked, and the taskbar button's state.
#include <string>
#include <vector>

#include "e2e/install/install_wizard.h"

namespace {

// What the window last asked of its taskbar button (ui/taskbar_button.h's
// TaskbarState + 1; 0 before anything was asked): the host keeps it on the window.
const INT_PTR kAskedPaused = 3;
const INT_PTR kAskedError = 4;

class InstallFigures : public InstallScenario {
 protected:
  // The text of the shown label that holds part (the line under the file
  // bar is the one label with figures); "" when none does.
  std::string LineWith(const std::string& part) {
    for (HWND label : Descendants(window_, "Static")) {
      if (!IsShown(label)) continue;
      std::string text = WindowText(label);
      if (text.find(part) != std::string::npos) return text;
    }
    return "";
  }
  INT_PTR TaskbarAsked() { return reinterpret_cast<INT_PTR>(GetPropA(window_, "DARovadTaskbarState")); }
  INT_PTR TaskbarTaken() { return reinterpret_cast<INT_PTR>(GetPropA(window_, "DARovadTaskbarTaken")); }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(InstallFigures, ASlowArchiveShowsItsBytesSpeedAndTimeLeftMoving) {
  ASSERT_NO_FATAL_FAILURE(RunToFinish({kBigTool}));
  // bigtool.zip is 2.5 MiB at 512 KiB/s: some 5 s of figures.
  std::string first;
  ASSERT_TRUE(WaitUntil(
      [&] {
        first = LineWith(" of 2.5 MB, ");
        return Contains(first, "KB/s");
      },
      30000))
      << "no figures of the slow archive";
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("figures-download-1")));
  std::string second;
  ASSERT_TRUE(WaitUntil(
      [&] {
        second = LineWith(" of 2.5 MB, ");
        return second != first && Contains(second, " s left");
      },
      30000))
      << "the line stayed \"" << first << "\"";
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("figures-download-2")));
  // Read while it moves: "1.2 MB of 2.5 MB, 512 KB/s, 3 s left".
  EXPECT_TRUE(Contains(second, " MB of 2.5 MB, ")) << second;
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  std::printf("figures: \"%s\", then \"%s\"; taskbar interface took the calls: %d\n", first.c_str(), second.c_str(),
              static_cast<int>(TaskbarTaken()));
  EXPECT_EQ(1, TaskbarAsked()) << "a whole run leaves the button without progress";
}

TEST_F(InstallFigures, AnArchiveShowsItsFilesUnpackedAndTheTaskbarButtonPausesForItsBoxThenTurnsRed) {
  ASSERT_NO_FATAL_FAILURE(RunToFinish({kDamaged}));
  std::string text;
  HWND box = WaitForMessageBox(program_.processId, 60000, &text);
  ASSERT_TRUE(box) << "no box for the damaged entry";
  EXPECT_TRUE(Contains(text, "CRC error in file \"damaged.txt\"")) << text;
  // The walk has reached its last entry when the writers' box comes.
  EXPECT_TRUE(WaitUntil([&] { return LineWith(" of 3 files") == "3 of 3 files"; }, 5000)) << LineWith(" of ");
  EXPECT_TRUE(WaitUntil([&] { return TaskbarAsked() == kAskedPaused; }, 5000)) << TaskbarAsked();
  SetWindowPos(box, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("figures-unpacking")));
  ASSERT_TRUE(PressMessageBoxButton(box, "OK"));
  EXPECT_EQ(kIncompleteTitle, WaitForFinalPage());
  EXPECT_TRUE(WaitUntil([&] { return TaskbarAsked() == kAskedError; }, 5000)) << TaskbarAsked();
}

}  // namespace
