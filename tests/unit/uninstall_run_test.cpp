// uninstall_run_test.cpp: /uninstall runs against the posix world: where the install folder is found, the question, the window, the final box, the exit code, and the temporary copy that removes the setup's own file.
#include "app/uninstall_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/removal_after_exit.h"
#include "app/unattended_run.h"
#include "files/file_helpers.h"
#include "files/read_bounds.h"
#include "files/run_log.h"
#include "forms/uninstall_form.h"
#include "host/posix/posix_host.h"
#include "installer/install_record.h"
#include "installer/uninstall_bounds.h"
#include "installer/uninstall_program.h"
#include "platform/after_exit.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/own_module.h"
#include "platform/posix/posix_after_exit.h"
#include "platform/posix/posix_event_loop.h"
#include "platform/posix/posix_world.h"
#include "registry/registry_ops.h"
#include "settings/setup_settings.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "app/unattended_answers.h"
#include "platform/ui_text.h"

namespace {

using std::string;

const char kQuestion[] = "Do you want to remove Brightwater Text Editor and all of its parts?";

// Truncates an existing file, so a second call on the same path replaces the content; tests use
// that to alter an installed file. A failed ASSERT leaves only this helper, and the calling test
// runs on.
void MakeFile(const string& path, const string& text) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareNone));
  ASSERT_TRUE(file.IsOpen()) << path;
  ASSERT_TRUE(WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size())));
}

string ReadText(const string& path) {
  string text;
  ReadWholeFile(path, &text);
  return text;
}

// The world never restarts: the requests of one test are those after its start.
std::vector<string> RestartDeletesSince(size_t before) {
  std::vector<string> all = WorldRestartDeletes();
  return std::vector<string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
}

// An install folder as an install leaves it: the setup's copy, the catalogue
// copy, and each program's folder with one file and its record.
class UninstallRunTest : public ::testing::Test {
 protected:
  // The host is reset first because the later steps set state on it. Tests start with the running
  // module outside the install folder, so the folder can be found only through InstallPath until a
  // test moves the module.
  void SetUp() override {
    ResetPosixHost();
    SetMessageBoxAnswerer(nullptr);
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    CreateRegValue(SetupSettings.MachineRegistryRoot);
    install_ = FreshTestFolder() + "Brightwater Software\\";
    EnsureFolder(install_ + "download\\");
    SetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath", RegValue(install_));
    MakeFile(install_ + "DARovad.exe", "setup");
    // The catalogue lists both programs but only Editor gets a record, which makes Viewer known
    // yet not installed.
    MakeFile(install_ + "download\\programlist.ini",
             "[Main]\r\nCount=2\r\nProgram0=Editor\r\nProgram1=Viewer\r\n"
             "[Editor]\r\nName=Brightwater Text Editor\r\nInstallTo=$(AppPath)Editor\r\n"
             "[Viewer]\r\nName=Brightwater Picture Viewer\r\nInstallTo=$(AppPath)Viewer\r\n");
    Install("Editor", "Brightwater Text Editor", "editor.exe");
    SetWorldOwnModule("C:\\setup\\DARovad.exe", ModuleVersion{1, 2, 0, 1});
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    CloseRunLog();
    ResetPosixHost();
  }

  // Leaves a program installed and unchanged: the file is written first and its size and stamp are
  // then read back into the record. Writing other text later breaks the match, as "program Editor"
  // has 14 bytes and "changed by the user" has 19.
  void Install(const string& section, const string& name, const string& file) {
    InstallRecord record;
    record.section = section;
    record.name = name;
    record.folder = install_ + section + "\\";
    EnsureFolder(record.folder);
    MakeFile(record.folder + file, "program " + section);
    RecordedFile written{record.folder + file, 0, 0};
    ASSERT_TRUE(ReadFileStamp(written.path, &written.size, &written.stamp));
    record.files.push_back(written);
    record.folders.push_back(record.folder);
    EnsureFolder(InstallRecordFolder(install_));
    ASSERT_TRUE(WriteInstallRecord(InstallRecordPath(install_, section), record));
  }

  // Expects the words to parse, so a wrong line tested here is one that RunUninstall itself
  // refuses. Unattended choices install UnattendedAnswer, which stays in place until TearDown
  // clears it. Without a reason pointer the text is dropped.
  int Run(const std::vector<string>& words, string* reason = nullptr) {
    CommandLineChoices choices;
    string error;
    EXPECT_TRUE(ParseCommandLine(words, &choices, &error)) << error;
    if (choices.Unattended()) SetMessageBoxAnswerer(UnattendedAnswer);
    string ignored;
    return RunUninstall(choices, reason != nullptr ? reason : &ignored);
  }

  string install_;
};

TEST_F(UninstallRunTest, AProgramWithoutARecordIsAWrongLine) {
  string reason;
  EXPECT_EQ(kExitWrongCommandLine, Run({"/uninstall=Viewer"}, &reason));
  EXPECT_EQ("The program \"Viewer\" is not installed.", reason);
  // InstallPath gone and the running copy elsewhere: not found even for a recorded program.
  DeleteRegValue(SetupSettings.MachineRegistryRoot + "InstallPath");
  // Editor still has its record, but with InstallPath deleted and the module in C:\setup nothing
  // leads to it. The refusal must come before any box or deletion.
  EXPECT_EQ(kExitWrongCommandLine, Run({"/quiet", "/uninstall=Editor"}, &reason));
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_TRUE(FileExists(install_ + "Editor\\editor.exe"));
}

TEST_F(UninstallRunTest, TheOwnFolderComesBeforeTheRememberedOne) {
  EXPECT_EQ(install_, UninstallFolder("Editor"));
  SetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath", RegValue("C:\\elsewhere\\"));
  EXPECT_EQ("", UninstallFolder("Editor"));
  SetWorldOwnModule(install_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
  // InstallPath still points elsewhere, so this match can come only from the module's own folder.
  // The lower-case name also shows that case does not matter.
  EXPECT_EQ(install_, UninstallFolder("editor"));
}

TEST_F(UninstallRunTest, NoToTheQuestionRemovesNothing) {
  // Scripts the answer in advance; a box with no matching expectation would turn up in
  // UnexpectedMessageBoxes.
  ExpectMessageBox(kQuestion, kBoxYesNo | kBoxIconQuestion, kAnswerNo);
  EXPECT_EQ(kExitCanceled, Run({"/uninstall=Editor"}));
  EXPECT_TRUE(UnexpectedMessageBoxes().empty());
  EXPECT_EQ(1u, ShownMessageBoxes().size());
  EXPECT_TRUE(FileExists(install_ + "Editor\\editor.exe"));
  EXPECT_TRUE(FileExists(InstallRecordPath(install_, "Editor")));
  EXPECT_TRUE(TemporaryCopiesStarted().empty());
}

// The UninstallString's run: the install folder's own copy, the last program.
TEST_F(UninstallRunTest, YesRemovesWithTheBarThenSaysSoAndTheCopyGoesAfterExit) {
  SetWorldOwnModule(install_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
  ExpectMessageBox(kQuestion, kBoxYesNo | kBoxIconQuestion, kAnswerYes);
  ExpectMessageBox("Brightwater Text Editor was removed.", kBoxOk | kBoxIconInformation, kAnswerOk);
  EXPECT_EQ(kExitInstalled, Run({"/uninstall=Editor"}));
  EXPECT_TRUE(UnexpectedMessageBoxes().empty());
  // An empty pending list proves that both scripted boxes were really shown, not merely that no
  // others appeared.
  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_FALSE(FileExists(install_ + "Editor\\editor.exe"));
  EXPECT_FALSE(FileExists(InstallRecordPath(install_, "Editor")));

  // The form object can still be read after the run, so its last captions and full bar are checked
  // although the window is closed and no longer busy.
  UninstallForm* window = UninstallWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ("Remove Brightwater Text Editor", window->caption);
  EXPECT_EQ("Removing Brightwater Text Editor", window->Title->caption);
  EXPECT_DOUBLE_EQ(100.0, window->Bar.Value());
  EXPECT_FALSE(window->IsLoaded());
  EXPECT_FALSE(window->Busy());

  // Exactly one copy is started, and its argument carries this process's id and the setup file.
  // Windows does not let a running program delete its own file, so the deletion has to wait for
  // this process to end.
  EXPECT_EQ(std::vector<string>{RemovalAfterExitArgument(OwnProcessId(), install_ + "DARovad.exe")},
            TemporaryCopiesStarted());
}

// Cancel, Esc (Cancel is the cancel button) and the close box all come to
// Close: while busy it asks first, and Yes only notes the cancel.
TEST_F(UninstallRunTest, WhileRemovingEveryCloseAsksFirstAndYesNotesTheCancel) {
  const int style = kBoxYesNo | kBoxIconQuestion | kBoxDefault2;
  UninstallForm form;
  form.SetProgramName("X");
  form.Show();
  form.SetBusy(true);
  EXPECT_TRUE(form.cmdCancel->isCancel);
  EXPECT_EQ(form.cmdCancel, form.CancelButton());
  ExpectMessageBox(UiText(IDS_CANCEL_REMOVAL_QUESTION), style, kAnswerNo);
  EXPECT_FALSE(form.Close());
  EXPECT_FALSE(form.CancelAsked());
  form.ShowStep(3, 4, "Removing");
  EXPECT_DOUBLE_EQ(75.0, form.Bar.Value());
  EXPECT_EQ("Removing", form.Status->caption);
  form.ShowStep(1, 0, "Removing");  // no steps known: nothing shown as done
  EXPECT_DOUBLE_EQ(0.0, form.Bar.Value());

  ExpectMessageBox(UiText(IDS_CANCEL_REMOVAL_QUESTION), style, kAnswerYes);
  form.cmdCancel->RaiseClick();
  EXPECT_TRUE(form.IsLoaded()) << "the removal closes it once it has stopped";
  EXPECT_TRUE(form.CancelAsked());
  EXPECT_FALSE(form.cmdCancel->enabled);
  form.ShowStep(4, 4, "Removing");
  EXPECT_EQ(0u, form.Status->caption.find("Canceling")) << form.Status->caption;
  EXPECT_FALSE(form.Close()) << "asked once";
  EXPECT_TRUE(UnexpectedMessageBoxes().empty());
  EXPECT_EQ(2u, ShownMessageBoxes().size());
  form.SetBusy(false);
  EXPECT_TRUE(form.Close());

  // The last steps run whole: nothing is asked.
  UninstallForm last;
  last.Show();
  last.SetBusy(true);
  last.EndCancel();
  EXPECT_FALSE(last.cmdCancel->enabled);
  EXPECT_FALSE(last.Close());
  EXPECT_EQ(2u, ShownMessageBoxes().size());
  last.SetBusy(false);
  EXPECT_TRUE(last.Close());
}

// Canceled in the window before its first step: nothing goes, the record
// stays whole for a later removal, and the run ends as a cancel.
TEST_F(UninstallRunTest, CancelInTheWindowStopsBeforeTheNextStep) {
  SetWorldOwnModule(install_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
  ExpectMessageBox(kQuestion, kBoxYesNo | kBoxIconQuestion, kAnswerYes);
  ExpectMessageBox(UiText(IDS_CANCEL_REMOVAL_QUESTION), kBoxYesNo | kBoxIconQuestion | kBoxDefault2, kAnswerYes);
  ExpectMessageBox("Brightwater Text Editor was not removed completely. Run the removal again to finish it.",
                   kBoxOk | kBoxIconExclamation, kAnswerOk);
  PostHostEvent([] { UninstallWindow()->cmdCancel->RaiseClick(); });
  EXPECT_EQ(kExitCanceled, Run({"/uninstall=Editor"}));
  EXPECT_TRUE(UnexpectedMessageBoxes().empty());
  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_TRUE(FileExists(install_ + "Editor\\editor.exe"));
  EXPECT_TRUE(ProgramRecorded(install_, "Editor"));
  EXPECT_TRUE(FileExists(install_ + "DARovad.exe"));
  EXPECT_TRUE(TemporaryCopiesStarted().empty());
  EXPECT_FALSE(UninstallWindow()->IsLoaded());

  // A passive window's Cancel is a person's: the question is answered Yes.
  PostHostEvent([] { UninstallWindow()->cmdCancel->RaiseClick(); });
  EXPECT_EQ(kExitCanceled, Run({"/passive", "/uninstall=Editor"}));
  EXPECT_TRUE(FileExists(install_ + "Editor\\editor.exe"));

  // The next removal finishes it.
  SetMessageBoxAnswerer(nullptr);
  EXPECT_EQ(kExitInstalled, Run({"/quiet", "/uninstall=Editor"}));
  EXPECT_FALSE(FileExists(install_ + "Editor\\editor.exe"));
}

TEST_F(UninstallRunTest, AnotherProgramLeftKeepsTheSetupAndItsFolder) {
  // Viewer's record is what keeps the folder in use. The module runs from that folder, as in the
  // last-program test, so the remaining record is the difference that stops the temporary copy.
  Install("Viewer", "Brightwater Picture Viewer", "viewer.exe");
  SetWorldOwnModule(install_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
  EXPECT_EQ(kExitInstalled, Run({"/passive", "/uninstall=Editor"}));
  EXPECT_TRUE(ShownMessageBoxes().empty());  // passive: the window, no question, no final box
  EXPECT_FALSE(FileExists(install_ + "Editor\\editor.exe"));
  EXPECT_TRUE(FileExists(install_ + "Viewer\\viewer.exe"));
  EXPECT_TRUE(FileExists(install_ + "DARovad.exe"));
  EXPECT_TRUE(TemporaryCopiesStarted().empty());
}

TEST_F(UninstallRunTest, QuietShowsNothingLogsEveryStepAndAChangedFileMakesItOne) {
  MakeFile(install_ + "Editor\\editor.exe", "changed by the user");
  const string log = FreshTestFolder() + "u.log";
  ASSERT_TRUE(OpenRunLog(log));
  EXPECT_EQ(kExitIncomplete, Run({"/quiet", "/uninstall=Editor"}));
  CloseRunLog();
  EXPECT_TRUE(ShownMessageBoxes().empty());
  // A window object may or may not exist here, so the check is that its title caption was never
  // sent to the host.
  if (UninstallWindow() != nullptr) EXPECT_EQ(0, HostChangeCount(*UninstallWindow()->Title, kPropCaption));
  EXPECT_TRUE(FileExists(install_ + "Editor\\editor.exe"));
  const string text = ReadText(log);
  // The number before " item(s) kept" is left out of the search, so the test does not depend on
  // how many items the run counts as kept.
  for (const string& line : {string("Uninstall Editor"), "Install folder: " + install_,
                             string("Brightwater Text Editor was removed; "), string(" item(s) kept, 0 file(s) left")}) {
    EXPECT_NE(string::npos, text.find(line)) << line << "\n" << text;
  }
}

TEST_F(UninstallRunTest, ARecordOverItsBoundIsDamagedAndNothingItNamesGoes) {
  // The record as written, made a byte longer than its bound: read whole, it would remove editor.exe.
  const string record = InstallRecordPath(install_, "Editor");
  PlantLongFile(record, ReadText(record), kMostRecordBytes + 1);
  const string log = FreshTestFolder() + "u.log";
  ASSERT_TRUE(OpenRunLog(log));
  EXPECT_EQ(kExitIncomplete, Run({"/quiet", "/uninstall=Editor"}));
  CloseRunLog();
  EXPECT_TRUE(FileExists(install_ + "Editor\\editor.exe"));
  EXPECT_NE(string::npos, ReadText(log).find("The record " + record +
                                             " of Editor is larger than 8 MiB, so setup does not read it: nothing "
                                             "it names was removed"))
      << ReadText(log);
}

TEST_F(UninstallRunTest, TheFinalBoxListsWhatStayed) {
  MakeFile(install_ + "Editor\\editor.exe", "changed by the user");
  // Only the question is scripted. The final box is read from the shown list instead, because its
  // text contains a test folder path that differs between runs.
  ExpectMessageBox(kQuestion, kBoxYesNo | kBoxIconQuestion, kAnswerYes);
  EXPECT_EQ(kExitIncomplete, Run({"/uninstall=Editor"}));
  std::vector<ShownMessageBox> shown = ShownMessageBoxes();
  ASSERT_EQ(2u, shown.size());
  // With something left behind the box carries the exclamation icon, not the information icon of a
  // complete removal.
  EXPECT_EQ(kBoxOk | kBoxIconExclamation, shown[1].style);
  EXPECT_EQ(0u, shown[1].text.find("Brightwater Text Editor was removed.\r\n\r\nSome items stayed:\r\n    "));
  EXPECT_NE(string::npos, shown[1].text.find(install_ + "Editor\\editor.exe")) << shown[1].text;
}

TEST(UninstallFinalText, ListsWhatStayedAndCutsALongList) {
  UninstallOutcome none;
  EXPECT_EQ("Notes was removed.", UninstallFinalText("Notes", none));
  UninstallOutcome some;
  some.kept = {"Kept C:\\a.txt: changed since it was installed"};
  some.scheduled = {"C:\\b.exe"};
  EXPECT_EQ("Notes was removed.\r\n\r\nSome items stayed:\r\n    Kept C:\\a.txt: changed since it was installed"
            "\r\n\r\nThese files are in use and will be removed when Windows restarts:\r\n    C:\\b.exe"
            "\r\n\r\nRestart your computer to complete the removal.",
            UninstallFinalText("Notes", some));
  UninstallOutcome many;
  for (int i = 0; i < 15; ++i) many.kept.push_back("Kept C:\\f" + std::to_string(i));
  const string text = UninstallFinalText("Notes", many);
  EXPECT_NE(string::npos, text.find("Kept C:\\f11\r\n    ... and 3 more"));
  EXPECT_EQ(string::npos, text.find("Kept C:\\f12"));
  EXPECT_EQ(string::npos, text.find("(the log")) << "no log is open";
  // The box names the log the run writes, the one kept in %TEMP% or /log='s.
  const string log = FreshTestFolder() + "Brightwater Software Setup 2027-01-04 15-20-01.log";
  ASSERT_TRUE(OpenRunLog(log));
  EXPECT_NE(string::npos, UninstallFinalText("Notes", many).find("... and 3 more (the log " + log + " lists them)"));
  CloseRunLog();
}

TEST(UninstallExitCode, KeptOutweighsARestartAndCancelOutweighsBoth) {
  struct Case {
    bool canceled, kept, scheduled;
    int code;
  } cases[] = {
      {false, false, false, kExitInstalled},
      {false, false, true, kExitRestartNeeded},
      {false, true, false, kExitIncomplete},
      {false, true, true, kExitIncomplete},
      {true, false, true, kExitCanceled},
      {true, true, false, kExitCanceled},
  };
  for (const Case& c : cases) {
    UninstallOutcome outcome;
    outcome.canceled = c.canceled;
    if (c.kept) outcome.kept = {"Kept C:\\a.txt: changed since it was installed"};
    if (c.scheduled) outcome.scheduled = {"C:\\b.exe"};
    EXPECT_EQ(c.code, UninstallExitCode(outcome)) << c.canceled << c.kept << c.scheduled;
  }
}

// The last program, removed by the install folder's own copy while its one
// file is held open: the file, its folder and then the install folder go at
// the next restart, in that order, and the run says a restart completes it.
TEST_F(UninstallRunTest, AFileInUseLeftForTheRestartTakesItsFoldersAlongAndGivesThreeThousandTen) {
  SetWorldOwnModule(install_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
  const string held = install_ + "Editor\\editor.exe";
  FileOwner holder(OpenFileHandle(held, kOpenForRead, kShareReadWrite));
  ASSERT_TRUE(holder.IsOpen());
  const size_t before = WorldRestartDeletes().size();
  EXPECT_EQ(kExitRestartNeeded, Run({"/quiet", "/uninstall=Editor"}));
  EXPECT_EQ((std::vector<string>{held, install_ + "Editor", FolderPathOf(install_)}), RestartDeletesSince(before));
  EXPECT_EQ(1u, TemporaryCopiesStarted().size());
}

// A file of the user's beside the one in use keeps the folders, and the run is incomplete.
TEST_F(UninstallRunTest, AFolderWithAnotherFileBesideTheOneInUseStaysAndGivesOne) {
  SetWorldOwnModule(install_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
  const string held = install_ + "Editor\\editor.exe";
  MakeFile(install_ + "Editor\\mine.txt", "the user's");
  FileOwner holder(OpenFileHandle(held, kOpenForRead, kShareReadWrite));
  const size_t before = WorldRestartDeletes().size();
  EXPECT_EQ(kExitIncomplete, Run({"/quiet", "/uninstall=Editor"}));
  EXPECT_EQ(std::vector<string>{held}, RestartDeletesSince(before));
  EXPECT_TRUE(FolderExists(install_ + "Editor"));
}

TEST(RemovalAfterExit, TheSwitchRefusesAllButASetupFileInAnEmptiedFolder) {
  const string folder = FreshTestFolder();
  const string windows = WindowsFolder();
  struct Case {
    string file;
    bool allowed;
  } cases[] = {
      {folder + "DARovad.exe", true},
      {folder + "DAROVAD.EXE", true},
      {folder + "notes.txt", false},
      {folder + ".exe", false},
      {"DARovad.exe", false},
      {"\\\\server\\share\\DARovad.exe", false},
      {folder + "..\\DARovad.exe", false},
      {folder + "a\\.\\DARovad.exe", false},
      {folder + "a\"b.exe", false},
      {"C:/setup/DARovad.exe", false},
      {windows + "notepad.exe", false},
      {windows + "system32\\x.exe", false},
  };
  // The test creates none of these files, so the verdict on the allowed ones does not need the
  // file to exist.
  for (const Case& c : cases) EXPECT_EQ(c.allowed, MayRemoveAfterExit(c.file)) << c.file;

  // One remaining record turns the path allowed above into a refused one, and RunRemovalAfterExit
  // applies the same check before acting.
  InstallRecord record;
  record.section = "Notes";
  EnsureFolder(InstallRecordFolder(folder));
  ASSERT_TRUE(WriteInstallRecord(InstallRecordPath(folder, "Notes"), record));
  EXPECT_FALSE(MayRemoveAfterExit(folder + "DARovad.exe"));
  EXPECT_EQ(kExitWrongCommandLine, RunRemovalAfterExit(1, folder + "DARovad.exe"));
}

TEST(RemovalAfterExit, DeletesTheFileThenTheEmptyFolderAndItselfAtRestart) {
  // This test has no fixture, so it resets the host itself; the count of one restart deletion
  // below relies on starting from zero.
  ResetPosixHost();
  const string folder = FreshTestFolder() + "Install\\";
  EnsureFolder(folder);
  MakeFile(folder + "DARovad.exe", "setup");
  EXPECT_EQ(kExitInstalled, RunRemovalAfterExit(4321, folder + "DARovad.exe"));
  EXPECT_FALSE(FileExists(folder + "DARovad.exe"));
  EXPECT_FALSE(FolderExists(folder));
  EXPECT_EQ(1, OwnFileDeletionsAtRestart());

  // Something else in the folder: it stays, and so does the folder.
  EnsureFolder(folder);
  MakeFile(folder + "DARovad.exe", "setup");
  MakeFile(folder + "user.txt", "mine");
  // The result is still kExitInstalled: a folder that cannot go because of a user's file is not
  // treated as a failure.
  EXPECT_EQ(kExitInstalled, RunRemovalAfterExit(4321, folder + "DARovad.exe"));
  EXPECT_TRUE(FileExists(folder + "user.txt"));
  EXPECT_FALSE(FileExists(folder + "DARovad.exe"));
  ResetPosixHost();
}

}  // namespace
