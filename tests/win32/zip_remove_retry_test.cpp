// zip_remove_retry_test.cpp: an installed file held open without sharing under Wine, and the real Retry/Cancel box the extraction shows for it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "settings/setup_settings.h"
#include "contract/zip_fixture_archives.h"
#include "files/file_helpers.h"
#include "installer/program_archive.h"
#include "platform/file_system.h"
#include "support/test_world.h"
#include "files/file_modified_time.h"

namespace {

// What the watcher does with each box, in the order they come.
enum BoxAnswer { kRetryWhileHeld, kReleaseThenRetry, kCancel };

struct SeenBox {
  std::string text;
  bool retryAndCancelOnly = false;
  bool exclamation = false;
};

std::string ControlText(HWND box, int id) {
  char text[2048] = "";
  GetDlgItemTextA(box, id, text, sizeof text);
  return text;
}

// A message box of this process titled with the program's name, 0 when none is open.
HWND FindProgramBox() {
  for (HWND box = FindWindowExA(0, 0, "#32770", "DARovad"); box != 0;
       box = FindWindowExA(0, box, "#32770", "DARovad")) {
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(box)) return box;
  }
  return 0;
}

SeenBox Inspect(HWND box) {
  SeenBox seen;
  seen.text = ControlText(box, 0xFFFF);
  seen.retryAndCancelOnly = GetDlgItem(box, IDRETRY) != 0 && GetDlgItem(box, IDCANCEL) != 0 &&
                            GetDlgItem(box, IDOK) == 0 && GetDlgItem(box, IDABORT) == 0;
  // Message boxes show their icon in the static control stc1.
  HICON shown = reinterpret_cast<HICON>(SendDlgItemMessageA(box, 0x0440, STM_GETICON, 0, 0));
  seen.exclamation = shown != 0 && shown == LoadIconA(0, IDI_EXCLAMATION);
  return seen;
}

// Answers the program's boxes from another thread while the extraction waits
// in the box's own message loop. Boxes beyond the script are cancelled (and
// counted), so that a wrong extra box fails the test instead of hanging it.
class BoxWatcher {
 public:
  BoxWatcher(std::vector<BoxAnswer> script, HANDLE held) : script_(script), held_(held) {
    thread_ = std::thread([this] { Watch(); });
  }
  ~BoxWatcher() { Stop(); }
  // Ends the watch; the held handle is closed if the script did not.
  const std::vector<SeenBox>& Stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    Release();
    return seen_;
  }

 private:
  void Release() {
    if (held_ != INVALID_HANDLE_VALUE) CloseHandle(held_);
    held_ = INVALID_HANDLE_VALUE;
  }
  void Watch() {
    while (!done_) {
      HWND box = FindProgramBox();
      if (box == 0) {
        Sleep(10);
        continue;
      }
      BoxAnswer answer = seen_.size() < script_.size() ? script_[seen_.size()] : kCancel;
      seen_.push_back(Inspect(box));
      if (answer == kReleaseThenRetry) Release();
      SendMessageA(GetDlgItem(box, answer == kCancel ? IDCANCEL : IDRETRY), BM_CLICK, 0, 0);
      // The next box may only be looked for once this one is gone; closing it
      // gives Cancel should the click not have ended it.
      for (int i = 0; IsWindow(box) && i < 1000; ++i) Sleep(10);
      if (IsWindow(box)) PostMessageA(box, WM_CLOSE, 0, 0);
      while (IsWindow(box)) Sleep(10);
    }
  }

  std::vector<BoxAnswer> script_;
  HANDLE held_;
  std::vector<SeenBox> seen_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

std::string Contents(const std::string& path) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(path, &text)) << path;
  return text;
}

class ZipRemoveRetry : public testing::Test {
 protected:
  void SetUp() override {
    SetupSettings.InstallSucceeded = true;
    folder = FreshTestFolder();
    archive = FixtureArchive("layout.zip", folder);
    dest = folder + "dest\\";
    EnsureFolder(dest);
    char longForm[MAX_PATH] = "";
    ASSERT_NE(GetLongPathNameA(dest.c_str(), longForm, sizeof longForm), 0u);
    installed = std::string(longForm) + "readme.txt";
    WriteFileWithText(installed, "old");
    SetFileModifiedTimeLocal(installed, kOldDate);
    held = CreateFileA(installed.c_str(), GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
  }

  std::string ExpectedText() const {
    return "Cannot overwrite " + installed + ".\r\n" +
           "This file may currently be in use by another application.\r\n" +
           "Close any applications that may be using this file\r\n" +
           "and click Retry or click Cancel to continue with installation.";
  }
  void ExpectTheBoxes(const std::vector<SeenBox>& seen, size_t count) {
    ASSERT_EQ(seen.size(), count);
    for (const SeenBox& box : seen) {
      EXPECT_EQ(box.text, ExpectedText());
      EXPECT_TRUE(box.retryAndCancelOnly);
      EXPECT_TRUE(box.exclamation);
    }
  }

  // The entry readme.txt of layout.zip, and an older date for the file it replaces.
  const DateTime kEntryDate = LocalMoment(2003, 4, 5, 6, 7, 8);
  const DateTime kOldDate = LocalMoment(2001, 2, 3, 4, 5, 6);
  std::string folder, archive, dest, installed;
  HANDLE held = INVALID_HANDLE_VALUE;
};

TEST_F(ZipRemoveRetry, RetryAsksAgainWhileTheFileIsHeldAndInstallsTheEntryOnceItIsReleased) {
  BoxWatcher watcher({kRetryWhileHeld, kReleaseThenRetry}, held);
  InstallProgramArchive(archive, dest, "", "", false);
  ExpectTheBoxes(watcher.Stop(), 2);

  EXPECT_EQ(Contents(installed), "read me\r\n");
  EXPECT_EQ(DateTimeSeconds(GetFileModifiedTimeLocal(installed)), DateTimeSeconds(kEntryDate));
  EXPECT_EQ(Contents(dest + "bin\\game.exe"), "MZ game");
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
  EXPECT_FALSE(FileExists(dest + "~dz0.tmp"));
}

TEST_F(ZipRemoveRetry, CancelKeepsTheOldFileAndTheInstallationGoesOn) {
  BoxWatcher watcher({kCancel}, held);
  InstallProgramArchive(archive, dest, "", "", false);
  ExpectTheBoxes(watcher.Stop(), 1);

  EXPECT_EQ(Contents(installed), "old");
  EXPECT_EQ(DateTimeSeconds(GetFileModifiedTimeLocal(installed)), DateTimeSeconds(kOldDate));
  EXPECT_EQ(Contents(dest + "bin\\game.exe"), "MZ game") << "the entries after it are installed";
  EXPECT_EQ(Contents(dest + "docs\\deep\\notes.txt"), "deep notes");
  EXPECT_TRUE(SetupSettings.InstallSucceeded) << "Cancel skips one file without failing the run";
  EXPECT_FALSE(FileExists(dest + "~dz0.tmp"));
}

}  // namespace
