// install_faults_test.cpp: install runs of the real wizard that meet faults: the server stopping mid-file or down, a missing archive, a damaged entry, an update as long as the copy it replaces, an old file left for the restart, and the user's cancel.
#include <string>
#include <vector>

#include "e2e/install/install_wizard.h"
#include "support/served_files.h"
#include "support/test_servers.h"

namespace {

const char kCouldNotConnect[] =
    "Could not connect.  Click Retry to try downloading the file again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";
// A refused connection is tried again from local port after local port for
// some 20 seconds before the question comes; the bound leaves room for a busy
// machine.
const int kUnreachableTimeoutMs = 120000;
const long long kBigToolPart = 512 * 1024;

// A served file that a test replaced; other tests of the run serve the released one.
struct PutBack {
  std::string path, bytes;
  ~PutBack() { EXPECT_TRUE(ReplaceServedFile(path, bytes)); }
};

struct CaptionSearch {
  std::string part;
  HWND found;
};

BOOL CALLBACK NoteWindowCaptioned(HWND window, LPARAM data) {
  CaptionSearch* search = reinterpret_cast<CaptionSearch*>(data);
  char caption[512] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (!IsWindowVisible(window) || std::string(caption).find(search->part) == std::string::npos) return TRUE;
  search->found = window;
  return FALSE;
}

// A visible top-level window of any process whose caption holds part; 0 when none.
HWND WindowCaptioned(const std::string& part) {
  CaptionSearch search = {part, 0};
  EnumWindows(NoteWindowCaptioned, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class InstallFaults : public InstallScenario {
 protected:
  std::string BigToolCache() { return install_ + "download\\publisher\\slow\\bigtool.zip"; }

  // The slow archive is under way and has a part on disk.
  void WaitForBigToolPart() {
    ASSERT_TRUE(WaitUntil([&] { return FileSize(BigToolCache()) >= kBigToolPart; }, 30000))
        << "the slow archive did not arrive";
    EXPECT_LT(FileSize(BigToolCache()), static_cast<long long>(ServedFile("/publisher/slow/bigtool.zip").size()));
  }

  void ExpectIncompleteFinalPage() {
    EXPECT_EQ(kIncompleteTitle, WaitForFinalPage());
    EXPECT_TRUE(Shown(kIncompleteMessage));
    EXPECT_TRUE(HasControl("Installation incomplete.")) << "page 2's end text";
  }

  void RunAgain(const std::vector<int>& items) {
    ASSERT_NO_FATAL_FAILURE(CloseWizard());
    ASSERT_NO_FATAL_FAILURE(PlaceCatalogue());
    ASSERT_NO_FATAL_FAILURE(ClearLogs());
    ASSERT_NO_FATAL_FAILURE(RunToFinish(items));
  }
};

TEST_F(InstallFaults, TheServerStoppingMidFileLeavesAPartThatRetryAndTheNextRunComplete) {
  ASSERT_NO_FATAL_FAILURE(RunToFinish({kBigTool, kNotes}));
  ASSERT_NO_FATAL_FAILURE(WaitForBigToolPart());
  ASSERT_NO_FATAL_FAILURE(StopServer());

  // The next file finds no server; Retry once it is back fetches it.
  std::string text;
  HWND box = WaitForMessageBox(program_.processId, kUnreachableTimeoutMs, &text);
  ASSERT_TRUE(box) << "no question after the server stopped";
  EXPECT_EQ(kCouldNotConnect, text);
  // One of two programs is done; the box is moved off the bar to read it.
  SetWindowPos(box, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(WaitUntil([&] { return TotalBarPercent() == 50; }, 5000)) << TotalBarPercent();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_TRUE(PressMessageBoxButton(box, "Retry"));
  // The archive the server's stop cut short was not delivered: the run is incomplete.
  ExpectIncompleteFinalPage();
  EXPECT_EQ("MZ notes", ReadText(install_ + "Notes\\notes.exe"));
  long long part = FileSize(BigToolCache());
  EXPECT_GE(part, kBigToolPart);
  EXPECT_FALSE(Exists(install_ + "BigTool\\bigtool.exe"));

  // The next run asks for the rest, and the archive is whole and installed.
  ASSERT_NO_FATAL_FAILURE(RunAgain({kBigTool}));
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  std::string log = WebServerLog();
  EXPECT_NE(std::string::npos, log.find("\"GET /publisher/slow/bigtool.zip HTTP/1.1\" 206")) << log;
  EXPECT_NE(std::string::npos, log.find("range=\"bytes=" + std::to_string(part) + "-\"")) << log;
  EXPECT_TRUE(ReadText(BigToolCache()) == ServedFile("/publisher/slow/bigtool.zip"));
  EXPECT_EQ("MZ big tool", ReadText(install_ + "BigTool\\bigtool.exe"));
  EXPECT_EQ(5 * 512 * 1024, FileSize(install_ + "BigTool\\payload.bin"));
}

TEST_F(InstallFaults, AnUnreachableServerSkippedWithIgnoreEndsIncomplete) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenSelection());
  ASSERT_NO_FATAL_FAILURE(SelectAndGoOn({kNotes}));
  ASSERT_NO_FATAL_FAILURE(StopServer());
  ASSERT_NO_FATAL_FAILURE(PressFinish());
  ASSERT_NO_FATAL_FAILURE(Answer(kCouldNotConnect, "Ignore", kUnreachableTimeoutMs));
  ExpectIncompleteFinalPage();
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("install-incomplete")));
  EXPECT_FALSE(Exists(install_ + "Notes"));
  // The install folder was remembered before anything was fetched.
  EXPECT_EQ(install_, MachineText("Software\\Brightwater", "InstallPath"));
}

TEST_F(InstallFaults, AMissingArchiveOrADamagedEntryEndsIncompleteAndTheRunGoesOn) {
  // An older copy of the damaged entry stays when the new one fails its check.
  ASSERT_TRUE(CreateDirectoryA(install_.c_str(), 0));
  ASSERT_TRUE(CreateDirectoryA((install_ + "Damaged").c_str(), 0));
  ASSERT_TRUE(WriteText(install_ + "Damaged\\damaged.txt", "old copy"));
  ASSERT_TRUE(SetFileTimeText(install_ + "Damaged\\damaged.txt", "2001-02-03 04:05:06"));
  const std::string log = setup_ + "faults.log";
  arguments_ = "\"/log=" + log + "\"";

  ASSERT_NO_FATAL_FAILURE(RunToFinish({kDamaged, kMissing}));
  ASSERT_NO_FATAL_FAILURE(Answer("CRC error in file \"damaged.txt\"", "OK"));
  ExpectIncompleteFinalPage();
  // The page says what did not install and why, and the log is a key away.
  EXPECT_TRUE(Shown("Damaged: a damaged archive\r\nMissing: not found on the server (404)", "Static"));
  ASSERT_TRUE(Shown("&Open the log", "Button"));
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("install-not-installed")));
  PressAltLetter(window_, 'O');
  HWND editor = 0;
  ASSERT_TRUE(WaitUntil([&] { return (editor = WindowCaptioned("faults.log")) != 0; }, 30000))
      << "no editor window shows the log";
  PostMessageA(editor, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(editor); }, 30000)) << "the editor stayed";
  // The link as the keyboard leaves it.
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("install-not-installed-link")));
  arguments_.clear();
  // Nothing of an archive with a damaged entry is installed.
  EXPECT_EQ("old copy", ReadText(install_ + "Damaged\\damaged.txt"));
  EXPECT_FALSE(Exists(install_ + "Damaged\\good.txt"));
  EXPECT_FALSE(Exists(install_ + "Damaged\\after.txt"));
  EXPECT_FALSE(Exists(install_ + "installed\\Damaged.txt"));
  const std::vector<std::string> both = {"GET /publisher/damaged.zip", "GET /publisher/missing.zip"};
  EXPECT_EQ(both, RequestedPaths());

  // A 404 alone makes the run incomplete; the program before it is installed.
  ASSERT_NO_FATAL_FAILURE(RunAgain({kNotes, kMissing}));
  ExpectIncompleteFinalPage();
  EXPECT_NE(std::string::npos, WebServerLog().find("\"GET /publisher/missing.zip HTTP/1.1\" 404"));
  EXPECT_EQ("MZ notes", ReadText(install_ + "Notes\\notes.exe"));
  EXPECT_FALSE(Exists(install_ + "Missing"));
  // Nothing of Missing came, so nothing may say it is installed: no record, no
  // entry in the list of installed programs. Notes, which came, has both.
  const std::string uninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brightwater_";
  EXPECT_FALSE(Exists(install_ + "installed\\Missing.txt"));
  EXPECT_FALSE(MachineKeyExists(uninstall + "Missing"));
  EXPECT_TRUE(Exists(install_ + "installed\\Notes.txt"));
  EXPECT_EQ("Notes", MachineText(uninstall + "Notes", "DisplayName"));
}

// An update that fails part way, by a damaged entry or by a file in use that
// the user will not close, leaves the installed release whole: not one file
// of the new one among the old.
TEST_F(InstallFaults, AnUpdateThatFailsPartWayLeavesTheInstalledReleaseWhole) {
  const std::string archive = "/publisher/damaged.zip";
  const std::string damaged = ServedFile(archive);
  ASSERT_NE("<missing>", damaged);
  const std::string folder = install_ + "Damaged\\";
  auto expectReleaseOne = [&] {
    EXPECT_EQ("first entry v1", ReadText(folder + "good.txt"));
    EXPECT_EQ("damaged v1", ReadText(folder + "damaged.txt"));
    EXPECT_EQ("last entry v1", ReadText(folder + "after.txt"));
    EXPECT_FALSE(Exists(install_ + "installed\\Damaged.journal"));
  };
  ASSERT_TRUE(ReplaceServedFile(archive, ServedFile("/publisher/damaged-v1.zip")));
  ASSERT_NO_FATAL_FAILURE(RunToFinish({kDamaged}));
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  expectReleaseOne();
  const std::string record = ReadText(install_ + "installed\\Damaged.txt");

  // The newer release with its middle entry damaged.
  ASSERT_TRUE(ReplaceServedFile(archive, damaged));
  ASSERT_NO_FATAL_FAILURE(RunAgain({kDamaged}));
  ASSERT_NO_FATAL_FAILURE(Answer("CRC error in file \"damaged.txt\"", "OK"));
  ExpectIncompleteFinalPage();
  expectReleaseOne();
  EXPECT_EQ(record, ReadText(install_ + "installed\\Damaged.txt"));

  // A whole newer release, while a file of the installed one is held open.
  ASSERT_TRUE(ReplaceServedFile(archive, ServedFile("/publisher/damaged-v2.zip")));
  {
    HANDLE held = CreateFileA((folder + "after.txt").c_str(), GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ASSERT_NO_FATAL_FAILURE(RunAgain({kDamaged}));
    std::string text;
    HWND box = WaitForMessageBox(program_.processId, 60000, &text);
    EXPECT_NE(std::string::npos, text.find("Cannot overwrite " + folder + "after.txt")) << text;
    ASSERT_TRUE(box && PressMessageBoxButton(box, "Cancel"));
    ExpectIncompleteFinalPage();
    CloseHandle(held);
  }
  expectReleaseOne();
  EXPECT_EQ(record, ReadText(install_ + "installed\\Damaged.txt"));
  // Other tests of the run serve the damaged archive.
  EXPECT_TRUE(ReplaceServedFile(archive, damaged));
}

// A damaged archive in the cache would be taken again by every later run and
// fail the same way: it leaves the cache, and the next run fetches it whole.
TEST_F(InstallFaults, ADamagedArchiveLeavesTheCacheAndTheNextRunFetchesItWhole) {
  const std::string cached = install_ + "download\\publisher\\damaged.zip";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    if (run == 0) {
      ASSERT_NO_FATAL_FAILURE(RunToFinish({kDamaged}));
    } else {
      ASSERT_NO_FATAL_FAILURE(RunAgain({kDamaged}));
    }
    ASSERT_NO_FATAL_FAILURE(Answer("CRC error in file \"damaged.txt\"", "OK"));
    ExpectIncompleteFinalPage();
    EXPECT_FALSE(Exists(cached));
    std::string lines = LogLinesFor(WebServerLog(), "/publisher/damaged.zip");
    EXPECT_NE(std::string::npos, lines.find("\" 200 ")) << lines;
    EXPECT_NE(std::string::npos, lines.find("range=\"-\"")) << lines;
  }
}

TEST_F(InstallFaults, ALoginPageServedForARuntimeArchiveEndsIncompleteAndLeavesNothingCached) {
  const std::string cached = install_ + "download\\publisher\\login\\runtime.zip";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    if (run == 0) {
      ASSERT_NO_FATAL_FAILURE(RunToFinish({kCaptive}));
    } else {
      ASSERT_NO_FATAL_FAILURE(RunAgain({kCaptive}));
    }
    ExpectIncompleteFinalPage();
    // The page was not taken for the archive, and the program after it is installed.
    EXPECT_FALSE(Exists(cached));
    EXPECT_FALSE(Exists(install_ + "CaptiveRuntime"));
    EXPECT_EQ("MZ notes", ReadText(install_ + "Captive\\notes.exe"));
    // Each run asks for the whole file again: no part of the page was kept to resume.
    std::string lines = LogLinesFor(WebServerLog(), "/publisher/login/runtime.zip");
    EXPECT_NE(std::string::npos, lines.find("\" 200 ")) << lines;
    EXPECT_NE(std::string::npos, lines.find("range=\"-\"")) << lines;
  }
}

// The cached archive is whole, so the next run asks for a range from its
// end; a new archive of the same length must not pass for the old one.
TEST_F(InstallFaults, AnUpdateOfTheSameLengthIsFetchedAndInstalled) {
  const std::string notes = "/publisher/notes.zip";
  const std::string released = ServedFile(notes), update = ServedFile("/publisher/notes-update.zip");
  ASSERT_EQ(released.size(), update.size());
  ASSERT_NE(released, update);
  ASSERT_NO_FATAL_FAILURE(RunToFinish({kNotes}));
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  EXPECT_EQ("MZ notes", ReadText(install_ + "Notes\\notes.exe"));

  PutBack putBack{notes, released};
  ASSERT_TRUE(ReplaceServedFile(notes, update));
  ASSERT_NO_FATAL_FAILURE(RunAgain({kNotes}));
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  std::string lines = LogLinesFor(WebServerLog(), notes);
  EXPECT_EQ("MZ NOTES", ReadText(install_ + "Notes\\notes.exe")) << lines;
  EXPECT_TRUE(ReadText(install_ + "download\\publisher\\notes.zip") == update);
  EXPECT_NE(std::string::npos, lines.find("\" 200 " + std::to_string(update.size()) + " ")) << lines;
  EXPECT_NE(std::string::npos, lines.find("range=\"bytes=" + std::to_string(released.size()) + "-\"")) << lines;
}

// An update whose old file can be moved aside but not deleted (read-only here,
// as a running program's is) leaves it for the restart and says so.
TEST_F(InstallFaults, AnUpdateThatLeavesAnOldFileForTheRestartSaysARestartCompletesIt) {
  const std::string notes = "/publisher/notes.zip";
  ASSERT_NO_FATAL_FAILURE(RunToFinish({kNotes}));
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  const std::string folder = install_ + "Notes\\";
  ASSERT_TRUE(SetFileAttributesA((folder + "notes.exe").c_str(), FILE_ATTRIBUTE_READONLY));

  PutBack putBack{notes, ServedFile(notes)};
  ASSERT_TRUE(ReplaceServedFile(notes, ServedFile("/publisher/notes-update.zip")));
  ASSERT_NO_FATAL_FAILURE(RunAgain({kNotes}));
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  EXPECT_TRUE(HasControl(std::string(kCompleteMessage) + "\r\n\r\nRestart your computer to complete the installation."));
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("install-restart")));
  EXPECT_EQ("MZ NOTES", ReadText(folder + "notes.exe"));
  // The old copy waits under its backup name; the tree must go at the end of the test.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "~dzo*.tmp").c_str(), &found);
  ASSERT_NE(INVALID_HANDLE_VALUE, search) << "no backup left for the restart";
  do {
    SetFileAttributesA((folder + found.cFileName).c_str(), FILE_ATTRIBUTE_NORMAL);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

TEST_F(InstallFaults, CancelDuringADownloadShowsTheCanceledPageAndFetchesNothingMore) {
  ASSERT_NO_FATAL_FAILURE(RunToFinish({kBigTool, kNotes}));
  ASSERT_NO_FATAL_FAILURE(WaitForBigToolPart());
  ClickControl(Shown("Cancel", "Button"));
  ASSERT_NO_FATAL_FAILURE(Answer("Are you sure you want to cancel installation?", "Yes"));
  EXPECT_EQ(kCanceledTitle, WaitForFinalPage());
  // Under the canceled text, once the run has stopped: what the cancel kept from installing.
  EXPECT_TRUE(WaitUntil([&] { return Shown("Big Tool: canceled\r\nNotes: canceled", "Static") != 0; }, 30000));
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("install-canceled")));
  // Once the program has ended, nothing more can be asked for.
  ASSERT_NO_FATAL_FAILURE(CloseWizard());
  // nginx writes its line when the cut connection ends.
  const std::vector<std::string> onlyTheFirst = {"GET /publisher/slow/bigtool.zip"};
  EXPECT_TRUE(WaitUntil([&] { return !RequestedPaths().empty(); }, 10000));
  EXPECT_EQ(onlyTheFirst, RequestedPaths());
  EXPECT_FALSE(Exists(install_ + "BigTool"));
  EXPECT_FALSE(Exists(install_ + "Notes"));
}

}  // namespace
