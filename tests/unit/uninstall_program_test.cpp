// uninstall_program_test.cpp: removing programs by their records in the native world: shared files, files in use, hostile records, setup's leftovers.
#include "installer/uninstall_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "files/run_log.h"
#include "host/posix/posix_host.h"
#include "installer/install_record.h"
#include "installer/shared_files.h"
#include "installer/uninstall_entry.h"
#include "platform/message_box.h"
#include "platform/posix/posix_toolkit.h"
#include "platform/posix/posix_world.h"
#include "platform/setup_toolkit.h"
#include "registry/registry_key_tree.h"
#include "registry/registry_ops.h"
#include "settings/setup_settings.h"
#include "support/test_files.h"
#include "support/test_world.h"

using std::string;
using std::vector;

namespace {

// Installs programs in a simulated machine, removes them by their install records and checks what
// goes, what stays and what is reported. The fixture gives each test its own folders, registry
// keys and Start menu group, and plants a catalogue of two programs that share one runtime file.
// Install leaves files, counts, values, shortcut and record as a real install would;
// UninstallProgram then works from that record and the catalogue. RemoveSetupLeftovers clears
// setup's own files once no program is left. Settings, message boxes and the held file are global,
// so TearDown checks and restores them.
const int kInUseStyle = kBoxRetryCancel | kBoxIconExclamation;

// Cancel means different things: with a person it stops the removal, unattended it leaves the file
// to the next restart. The text must match exactly, as the expected boxes are compared by it.
string InUseText(const string& path, bool unattended) {
  return "The file " + path + " is in use and cannot be removed.\r\n\r\n" +
         (unattended ? "Close the program that uses it and click Retry, or click Cancel to have it removed "
                       "when Windows next starts."
                     : "Close the program that uses it and click Retry, or click Cancel to stop removing "
                       "the program.");
}

// Looks for a part of a line, so tests need not repeat the full wording of a report.
bool Contains(const vector<string>& lines, const string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const string& l) { return l.find(part) != string::npos; });
}

// The handle a box's watcher lets go of, as a user closing the program that held the file.
FileHandle heldFile = kNoFile;
// Runs while the box is up, so the file is free by the time Retry is acted on. Clearing heldFile
// keeps TearDown from closing the handle twice.
void CloseHeldFile(const string&, int, int) {
  CloseFileHandle(heldFile);
  heldFile = kNoFile;
}

class UninstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    ResetPosixToolkit();
    // SetupSettings is a global that the tests change, so the whole record is copied here and put
    // back at the end.
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    const string own = FreshTestFolder();
    // A group of its own per test: the world's Start menu outlives the test.
    SetupSettings.StartMenuGroup = "Brightwater " + FileNamePart(own.substr(0, own.size() - 1));
    install_ = own + "Setup\\";
    system_ = own + "System\\";
    newKey_ = FreshTestKey() + "Editor\\";
    values_ = FreshTestKey();
    CreateRegValue(SetupSettings.MachineRegistryRoot);
    SetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath", RegValue(install_));
    // Catalogue builds its text from the paths and keys set above, so it must come after them.
    PlantFile(install_ + "download\\programlist.ini", Catalogue());
  }
  void TearDown() override {
    SetMessageBoxWatcher(nullptr);
    // A test that fails early may leave the file open; it is released before the host is reset.
    CloseFileHandle(heldFile);
    heldFile = kNoFile;
    // Both lists must be empty: no box came unasked, and each announced box was really shown. They
    // are read before the reset.
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
    EXPECT_TRUE(PendingMessageBoxes().empty());
    ResetPosixHost();
    SetupSettings = saved_;
  }

  // Editor: its own files, a spelling library in its folder and the group
  // Common; Viewer: Common only and a shortcut named apart from the program.
  string Catalogue() const {
    // Names and places must agree with the helpers below. Editor's second file has the real name
    // spelling.zip, which is why Spelling() is spelling.dll; Viewer's LinkName differs from its
    // Name, which is why its shortcut is not called Picture Viewer.
    return "[Main]\r\nCount=2\r\nHost=http://pub.test\r\nProgram0=Editor\r\nProgram1=Viewer\r\n"
           "[Editor]\r\nName=Text Editor\r\nProgram=/files/editor.zip\r\nInstallTo=$(AppPath)Editor\r\n"
           "NewRegKey=" + newKey_ + "\r\nRuntimeCount=2\r\nFile0=Common\r\n"
           "File1=/rt/spell.zip|$(AppPath)Editor|no||yes\r\nFile1RealName=/rt/spelling.zip\r\n"
           "File1SetValue=" + values_ + "Spelling|$(AppPath)Editor\r\n"
           "[Viewer]\r\nName=Picture Viewer\r\nProgram=/files/viewer.zip\r\nProgramRealName=/files/pictures.zip\r\n"
           "InstallTo=$(AppPath)Viewer\r\nLinkName=Viewer\r\nRuntimeCount=1\r\nFile0=Common\r\n"
           "[Common]\r\nCount=1\r\nFile0=/rt/common.zip|" + system_ + "|yes\r\n"
           "File0SetValue=" + values_ + "Common|" + system_ + "\r\n";
  }

  string Folder(const string& section) const { return install_ + section + "\\"; }
  string Common() const { return system_ + "common.dll"; }
  string Spelling() const { return Folder("Editor") + "spelling.dll"; }
  string Link(const string& name) const {
    return StartMenuProgramsFolder() + SetupSettings.StartMenuGroup + "\\" + name + ".lnk";
  }

  // Plants a file and returns the entry an install would record, with size and stamp read after
  // writing. A later change of the contents then shows as a difference.
  static RecordedFile Written(const string& path, const string& contents) {
    PlantFile(path, contents);
    RecordedFile file;
    file.path = path;
    // EXPECT and not ASSERT, since ASSERT can only be used in functions that return nothing.
    EXPECT_TRUE(ReadFileStamp(path, &file.size, &file.stamp)) << path;
    return file;
  }

  // A runtime file as an install leaves it: put in place (and marked) when
  // none stood there, counted once more, registered, its value set.
  void InstallRuntime(InstallRecord* record, const string& path, const string& value, bool selfRegister) {
    // Asked before planting, since the answer decides the mark, the recorded state and the existed
    // flag. When Editor and Viewer are both installed, the first places Common and the second
    // finds it.
    const bool existed = FileExists(path);
    if (!existed) {
      PlantFile(path, "MZ runtime");
      MarkPlacedBySetup(path);
    }
    if (selfRegister) SetWorldFileTrusted(path, true);
    // Counted on each install even if the file was there: two programs make a count of 2.
    AddSharedFileUse(path);
    record->runtimeFiles.push_back({path, existed ? kRuntimeCurrent : kRuntimeInstalled, existed, selfRegister});
    // Read before the value is set, or it would always seem to have existed.
    const bool valueExisted = !GetRegValue(value).IsNone();
    CreateRegValue(DirectoryPart(value));
    SetRegValue(value, RegValue(DirectoryPart(path)));
    // The value is recorded with the path of its file, so that the two can stay or go together.
    record->values.push_back({value, valueExisted, path});
  }

  // What the install of Editor or Viewer leaves, and its record.
  InstallRecord Install(const string& section) {
    InstallRecord r;
    r.section = section;
    r.name = section == "Editor" ? "Text Editor" : "Picture Viewer";
    r.folder = Folder(section);
    r.folders = {Folder(section), Folder(section) + "doc\\"};
    // The order counts: a removal takes the files in this order, and the cancel test relies on the
    // program going before the text in doc.
    r.files = {Written(Folder(section) + section + ".exe", "MZ " + section),
               Written(Folder(section) + "doc\\read me.txt", "Read me")};
    r.shortcutGroup = SetupSettings.StartMenuGroup;
    r.shortcutName = section == "Editor" ? "Text Editor" : "Viewer";
    // Checked before the shortcut is created, because creating it makes the group.
    r.madeGroup = !FolderExists(StartMenuProgramsFolder() + SetupSettings.StartMenuGroup);
    EXPECT_NE(0, fCreateShellLink(r.shortcutGroup, r.shortcutName, r.files[0].path, ""));
    InstallRuntime(&r, Common(), values_ + "Common", true);
    if (section == "Editor") {
      InstallRuntime(&r, Spelling(), values_ + "Spelling", false);
      r.newRegKey = newKey_;
      CreateRegValue(newKey_ + "Recent\\");  // the program's own keys, made later, go with it
      SetRegValue(newKey_ + "Recent\\File1", RegValue("a.txt"));
    }
    // The entry under which Windows lists the program; a finished removal deletes it.
    CreateRegValue(UninstallEntryKey(section), RegValue(r.name));
    // Written last, when the record holds all that was put in place.
    EXPECT_TRUE(WriteInstallRecord(InstallRecordPath(install_, section), r));
    return r;
  }

  SetupSettingsRecord saved_;
  string install_;
  string system_;
  string newKey_;
  string values_;
};

TEST_F(UninstallTest, TwoProgramsGoOneAfterTheOtherAndTheSharedFileWithTheLast) {
  // This shortcut belongs to setup, so the group must survive the removal of both programs.
  fCreateShellLink(SetupSettings.StartMenuGroup, "Setup wizard", install_ + "DARovad.exe", "");
  const InstallRecord editor = Install("Editor");
  Install("Viewer");
  ASSERT_EQ(2, SharedFileCount(Common()));
  EXPECT_EQ((vector<string>{"Editor", "Viewer"}), RecordedPrograms(install_));

  vector<std::pair<int32_t, int32_t>> steps;
  UninstallChoices choices;
  // Progress is collected here and checked below: the first number rises strictly and ends equal
  // to the total.
  choices.progress = [&](int32_t done, int32_t total) { steps.push_back({done, total}); };
  UninstallOutcome first = UninstallProgram(install_, "Editor", choices);
  // The text after << is evaluated only on failure, so kept[0] is not read while the list is
  // empty.
  EXPECT_TRUE(first.kept.empty()) << first.kept[0];
  EXPECT_FALSE(first.canceled);
  EXPECT_FALSE(first.lastProgram);
  for (const RecordedFile& file : editor.files) EXPECT_FALSE(FileExists(file.path)) << file.path;
  EXPECT_FALSE(FolderExists(Folder("Editor")));
  EXPECT_FALSE(FileExists(Link("Text Editor")));
  EXPECT_TRUE(FileExists(Link("Viewer")));
  EXPECT_FALSE(RegKeyExists(newKey_));
  EXPECT_FALSE(RegKeyExists(UninstallEntryKey("Editor")));
  EXPECT_TRUE(RegKeyExists(UninstallEntryKey("Viewer")));
  EXPECT_FALSE(ProgramRecorded(install_, "Editor"));
  // Shared: still needed by Viewer, so it stays with its value, one count less.
  EXPECT_TRUE(FileExists(Common()));
  EXPECT_EQ(1, SharedFileCount(Common()));
  EXPECT_FALSE(GetRegValue(values_ + "Common").IsNone());
  // Editor's alone: gone with its value and setup's marks.
  EXPECT_FALSE(FileExists(Spelling()));
  EXPECT_TRUE(GetRegValue(values_ + "Spelling").IsNone());
  EXPECT_TRUE(GetRegValueNamed(kSharedDllsKey, Spelling()).IsNone());
  EXPECT_FALSE(PlacedBySetup(Spelling()));
  EXPECT_TRUE(WorldRegistrations().empty()) << "Common was not unregistered while Viewer needs it";
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back().first, steps.back().second);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].first, steps[i - 1].first);

  // With Viewer gone nobody counts Common any more, so file, value, count and mark go, and
  // lastProgram tells the caller that setup itself may go too.
  UninstallOutcome second = UninstallProgram(install_, "Viewer", UninstallChoices());
  EXPECT_TRUE(second.kept.empty()) << second.kept[0];
  EXPECT_TRUE(second.lastProgram);
  EXPECT_FALSE(FileExists(Common()));
  EXPECT_TRUE(GetRegValue(values_ + "Common").IsNone());
  EXPECT_TRUE(GetRegValueNamed(kSharedDllsKey, Common()).IsNone());
  EXPECT_FALSE(PlacedBySetup(Common()));
  // Exactly one entry: Common was unregistered once, by the last program that used it.
  ASSERT_EQ(1u, WorldRegistrations().size());
  EXPECT_EQ("DllUnregisterServer", WorldRegistrations()[0].how);
  EXPECT_TRUE(FolderExists(StartMenuProgramsFolder() + SetupSettings.StartMenuGroup)) << "setup's shortcut is in it";
  EXPECT_TRUE(RecordedPrograms(install_).empty());
}

TEST_F(UninstallTest, TheLastUseOfASharedFileRemovesItOnlyWhereSetupPutIt) {
  // A shared file goes only if this removal takes its count from 1 to nothing and setup had placed
  // it. With a count of 2 it becomes 1 and the file stays. Where the count is missing or already
  // 0, other users cannot be ruled out, so the file is kept, reported and its count left as it
  // was.
  struct Case {
    const char* what;
    int count;          // before the removal; -1 for no value at all
    bool placed;        // setup's mark
    bool fileStays;
    bool reported;
    int countAfter;     // -1 for no value
  } cases[] = {
      {"needed by another program", 2, true, true, false, 1},
      {"last use, setup put it there", 1, true, false, false, -1},
      {"last use, it was there before", 1, false, true, false, -1},
      {"no count at all", -1, true, true, true, -1},
      {"a count of zero", 0, true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the registrations, so the size checked below belongs to this case alone.
    ResetPosixToolkit();
    // The row's index makes the name, from case0.dll on, so counts and marks of earlier cases do
    // not reach this file.
    const string dll = system_ + "case" + std::to_string(&c - cases) + ".dll";
    PlantFile(dll, "MZ");
    SetWorldFileTrusted(dll, true);
    CreateRegValue(kSharedDllsKey);
    if (c.count >= 0) SetRegValueNamed(kSharedDllsKey, dll, RegValue(c.count), kRegDword);
    if (c.placed) MarkPlacedBySetup(dll);
    InstallRecord r;
    r.section = "Viewer";
    // The record agrees with the mark: a file without one is entered as replaced and as there
    // before the install.
    r.runtimeFiles = {{dll, c.placed ? kRuntimeInstalled : kRuntimeReplaced, !c.placed, true}};
    ASSERT_TRUE(WriteInstallRecord(InstallRecordPath(install_, "Viewer"), r));

    UninstallOutcome outcome = UninstallProgram(install_, "Viewer", UninstallChoices());
    EXPECT_EQ(c.fileStays, FileExists(dll));
    EXPECT_EQ(c.reported, Contains(outcome.kept, dll));
    RegValue count = GetRegValueNamed(kSharedDllsKey, dll);
    // A missing value is turned into -1 to fit the table, which keeps it apart from a stored 0.
    EXPECT_EQ(c.countAfter, count.IsNone() ? -1 : static_cast<int>(count.number));
    EXPECT_EQ(c.fileStays ? 0u : 1u, WorldRegistrations().size()) << "unregistered only when it goes";
    EXPECT_FALSE(ProgramRecorded(install_, "Viewer"));
  }
}

TEST_F(UninstallTest, AFileChangedSinceTheInstallIsKeptAndReported) {
  const InstallRecord r = Install("Viewer");
  // The new text differs in length from the recorded "Read me", so the change shows even if the
  // stamp does not.
  PlantFile(r.files[1].path, "Read me, with the user's notes");
  const string log = FreshTestFolder() + "uninstall.log";
  ASSERT_TRUE(OpenRunLog(log));
  UninstallOutcome outcome = UninstallProgram(install_, "Viewer", UninstallChoices());
  CloseRunLog();
  const string logged = ReadFileOr(log, "");
  // The log must tell the whole story: what was removed, what was kept and why, and what was
  // unregistered.
  for (const string& line : {"Removed " + r.files[0].path + "\r\n", outcome.kept.at(0) + "\r\n",
                             "Removed " + Common() + "\r\n", "Unregistered " + Common() + "\r\n"})
    EXPECT_NE(string::npos, logged.find(line)) << line << logged;
  ASSERT_EQ(1u, outcome.kept.size());
  EXPECT_EQ("Kept " + r.files[1].path + ": changed since it was installed", outcome.kept[0]);
  EXPECT_TRUE(FileExists(r.files[1].path));
  EXPECT_FALSE(FileExists(r.files[0].path));
  EXPECT_TRUE(FolderExists(Folder("Viewer") + "doc")) << "not empty";
  // The record goes although a file was kept; what stays is now the user's and no later run
  // returns to it.
  EXPECT_FALSE(ProgramRecorded(install_, "Viewer"));
  // Removing a file by hand before is no fault.
  Install("Editor");
  // A recorded file that is already missing counts as done and is not reported.
  ASSERT_TRUE(DeleteOneFile(Folder("Editor") + "Editor.exe"));
  EXPECT_TRUE(UninstallProgram(install_, "Editor", UninstallChoices()).kept.empty());
}

TEST_F(UninstallTest, AFileInUseIsRetriedThenGoes) {
  const InstallRecord r = Install("Viewer");
  // An open handle blocks the deletion, as on Windows.
  heldFile = OpenFileHandle(r.files[0].path, kOpenForRead, kShareReadWrite);
  ASSERT_NE(kNoFile, heldFile);
  SetMessageBoxWatcher(CloseHeldFile);
  // Only one box is expected: the watcher frees the file while it is shown, so the retry succeeds.
  ExpectMessageBox(InUseText(r.files[0].path, false), kInUseStyle, kAnswerRetry);
  UninstallOutcome outcome = UninstallProgram(install_, "Viewer", UninstallChoices());
  EXPECT_FALSE(outcome.canceled);
  EXPECT_TRUE(outcome.kept.empty());
  EXPECT_FALSE(FileExists(r.files[0].path));
  EXPECT_FALSE(ProgramRecorded(install_, "Viewer"));
}

TEST_F(UninstallTest, CanceledAtAFileInUseTheRecordKeepsWhatIsLeftForALaterRun) {
  // Viewer comes first so that Common has a count of 2, which shows whether a stopped removal
  // touched it.
  Install("Viewer");
  const InstallRecord r = Install("Editor");
  // The second file is held, so the first is already deleted when the box appears.
  heldFile = OpenFileHandle(r.files[1].path, kOpenForRead, kShareReadWrite);
  ExpectMessageBox(InUseText(r.files[1].path, false), kInUseStyle, kAnswerCancel);
  UninstallOutcome outcome = UninstallProgram(install_, "Editor", UninstallChoices());
  EXPECT_TRUE(outcome.canceled);
  EXPECT_FALSE(outcome.lastProgram);
  EXPECT_FALSE(FileExists(r.files[0].path));
  EXPECT_TRUE(FileExists(r.files[1].path));
  EXPECT_TRUE(RegKeyExists(UninstallEntryKey("Editor")));
  EXPECT_TRUE(RegKeyExists(newKey_));
  EXPECT_EQ(2, SharedFileCount(Common())) << "nothing counted down before the stop";
  // The record is rewritten when the removal stops: the deleted file is dropped, the held one
  // stays, and both runtime files are still listed because their turn had not come.
  InstallRecord left;
  ASSERT_TRUE(ReadInstallRecord(InstallRecordPath(install_, "Editor"), &left));
  ASSERT_EQ(1u, left.files.size());
  EXPECT_EQ(r.files[1].path, left.files[0].path);
  EXPECT_EQ(2u, left.runtimeFiles.size());

  CloseFileHandle(heldFile);
  heldFile = kNoFile;
  // The second run starts from the shortened record and finishes the job. Viewer still needs
  // Common, so its count ends at 1.
  outcome = UninstallProgram(install_, "Editor", UninstallChoices());
  EXPECT_FALSE(outcome.canceled);
  EXPECT_TRUE(outcome.kept.empty());
  EXPECT_FALSE(FolderExists(Folder("Editor")));
  EXPECT_FALSE(RegKeyExists(newKey_));
  EXPECT_EQ(1, SharedFileCount(Common()));
}

// A cancel asked in the window is taken between steps: before each file, the
// shortcut and each runtime file, and once after them; what is left stays on
// record, and the next run finishes it.
TEST_F(UninstallTest, ACancelBetweenStepsStopsThereAndTheRecordKeepsTheRest) {
  const struct {
    int at;  // the check that answers true: 1 before the first file ... 6 after the runtime files
    size_t files, runtimeFiles;
    bool shortcut;
    int commonCount;
  } cases[] = {
      {1, 2, 2, true, 2}, {2, 1, 2, true, 2}, {4, 0, 2, false, 2}, {5, 0, 1, false, 1}, {6, 0, 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    Install("Viewer");
    const InstallRecord r = Install("Editor");
    int checks = 0;
    UninstallChoices choices;
    choices.canceled = [&] { return ++checks == c.at; };
    UninstallOutcome outcome = UninstallProgram(install_, "Editor", choices);
    EXPECT_TRUE(outcome.canceled);
    EXPECT_EQ(c.at, checks) << "nothing asked after the stop";
    InstallRecord left;
    ASSERT_TRUE(ReadInstallRecord(InstallRecordPath(install_, "Editor"), &left));
    EXPECT_EQ(c.files, left.files.size());
    EXPECT_EQ(c.runtimeFiles, left.runtimeFiles.size());
    EXPECT_EQ(c.shortcut, !left.shortcutGroup.empty());
    EXPECT_EQ(c.commonCount, SharedFileCount(Common()));
    EXPECT_EQ(c.files == 2, FileExists(r.files[0].path));
    EXPECT_TRUE(RegKeyExists(newKey_)) << "the key goes after the stop";
    EXPECT_TRUE(RegKeyExists(UninstallEntryKey("Editor")));

    outcome = UninstallProgram(install_, "Editor", UninstallChoices());
    EXPECT_FALSE(outcome.canceled);
    EXPECT_TRUE(outcome.kept.empty()) << outcome.kept[0];
    EXPECT_FALSE(FolderExists(Folder("Editor")));
    EXPECT_FALSE(RegKeyExists(newKey_));
    EXPECT_FALSE(ProgramRecorded(install_, "Editor"));
    EXPECT_EQ(1, SharedFileCount(Common()));
    UninstallProgram(install_, "Viewer", UninstallChoices());
  }
}

TEST_F(UninstallTest, CanceledAtARuntimeFileItStaysCountedRegisteredAndWithItsValue) {
  Install("Viewer");
  Install("Editor");
  // Install records Spelling as not registered. Trust and the flag are added here so that the
  // removal has a registration to undo and to restore.
  SetWorldFileTrusted(Spelling(), true);
  InstallRecord r;
  ASSERT_TRUE(ReadInstallRecord(InstallRecordPath(install_, "Editor"), &r));
  r.runtimeFiles[1].selfRegistered = true;
  ASSERT_TRUE(WriteInstallRecord(InstallRecordPath(install_, "Editor"), r));
  heldFile = OpenFileHandle(Spelling(), kOpenForRead, kShareReadWrite);
  ExpectMessageBox(InUseText(Spelling(), false), kInUseStyle, kAnswerCancel);
  UninstallOutcome outcome = UninstallProgram(install_, "Editor", UninstallChoices());
  EXPECT_TRUE(outcome.canceled);
  EXPECT_EQ(1, SharedFileCount(Common())) << "Common was dealt with before the stop";
  EXPECT_EQ(1, SharedFileCount(Spelling()));
  EXPECT_TRUE(PlacedBySetup(Spelling()));
  EXPECT_FALSE(GetRegValue(values_ + "Spelling").IsNone());
  // Install itself registers nothing, so both entries come from this removal: Spelling is
  // unregistered before the deletion is tried and registered again after Cancel. Common adds none,
  // as Viewer keeps it.
  ASSERT_EQ(2u, WorldRegistrations().size());
  EXPECT_EQ("DllUnregisterServer", WorldRegistrations()[0].how);
  EXPECT_EQ("DllRegisterServer", WorldRegistrations()[1].how) << "registered again, as it stays";
  InstallRecord left;
  ASSERT_TRUE(ReadInstallRecord(InstallRecordPath(install_, "Editor"), &left));
  // Common is finished and leaves the record together with its value entry, so the next run cannot
  // count it down a second time.
  ASSERT_EQ(1u, left.runtimeFiles.size());
  EXPECT_EQ(Spelling(), left.runtimeFiles[0].path);
  ASSERT_EQ(1u, left.values.size());
  EXPECT_EQ(values_ + "Spelling", left.values[0].path);

  CloseFileHandle(heldFile);
  heldFile = kNoFile;
  outcome = UninstallProgram(install_, "Editor", UninstallChoices());
  EXPECT_TRUE(outcome.kept.empty()) << outcome.kept[0];
  EXPECT_FALSE(FileExists(Spelling()));
  EXPECT_TRUE(GetRegValue(values_ + "Spelling").IsNone());
  // Still 1 after the second run, which proves that Common was counted down only once for Editor.
  EXPECT_EQ(1, SharedFileCount(Common()));
  EXPECT_FALSE(GetRegValue(values_ + "Common").IsNone());
}

TEST_F(UninstallTest, UnattendedAFileInUseGoesAtTheNextRestart) {
  Install("Viewer");
  // Held for the whole test, so the retry fails as well and the second box comes.
  FileOwner held(OpenFileHandle(Common(), kOpenForRead, kShareReadWrite));
  ASSERT_TRUE(held.IsOpen());
  ExpectMessageBox(InUseText(Common(), true), kInUseStyle, kAnswerRetry);
  // Unattended, Cancel does not stop the removal: the file is put on the list for the next restart
  // and the rest goes on.
  ExpectMessageBox(InUseText(Common(), true), kInUseStyle, kAnswerCancel);
  UninstallChoices choices;
  choices.unattended = true;
  UninstallOutcome outcome = UninstallProgram(install_, "Viewer", choices);
  EXPECT_FALSE(outcome.canceled);
  // Reported as scheduled, while the file itself is still on disk.
  EXPECT_EQ(vector<string>{Common()}, outcome.scheduled);
  EXPECT_TRUE(Contains(WorldRestartDeletes(), Common()));
  EXPECT_TRUE(FileExists(Common()));
  // It is as good as gone: neither counted nor marked any more.
  EXPECT_TRUE(GetRegValueNamed(kSharedDllsKey, Common()).IsNone());
  EXPECT_FALSE(PlacedBySetup(Common()));
  EXPECT_FALSE(ProgramRecorded(install_, "Viewer"));
  EXPECT_TRUE(outcome.lastProgram);
}

TEST_F(UninstallTest, AHostileRecordRemovesNothingOutsideAndSaysSo) {
  Install("Editor");
  const string outsideFolder = FreshTestFolder();
  // A sibling whose name starts like the install folder's is no part of it.
  const string sibling = install_.substr(0, install_.size() - 1) + "X\\";
  RecordedFile outside = Written(outsideFolder + "win.ini", "[fonts]");
  // Real size and stamp are recorded, so only its place can be the reason for keeping this file.
  RecordedFile lookalike = Written(sibling + "Editor\\editor.exe", "MZ");
  ASSERT_TRUE(MakeOneFolder(outsideFolder + "empty"));
  const string otherKey = FreshTestKey();
  CreateRegValue(otherKey);
  const string otherValue = FreshTestKey() + "Value";
  CreateRegValue(DirectoryPart(otherValue));
  SetRegValue(otherValue, RegValue("x"));
  const string otherDll = outsideFolder + "shared.dll";
  PlantFile(otherDll, "MZ");
  // Count and mark are as for a file setup placed with one user left; nothing but its folder keeps
  // it from being removed.
  AddSharedFileUse(otherDll);
  MarkPlacedBySetup(otherDll);
  const string otherLink = StartMenuProgramsFolder() + SetupSettings.StartMenuGroup + "\\Other.lnk";
  // The group is the right one but the name is not Editor's, so the shortcut must stay.
  fCreateShellLink(SetupSettings.StartMenuGroup, "Other", outside.path, "");

  // Setup's own files lie inside the install folder, but no program's record may take them.
  RecordedFile setupCopy = Written(install_ + "DARovad.exe", "MZ setup");
  RecordedFile catalogue;
  catalogue.path = install_ + "download\\programlist.ini";
  ASSERT_TRUE(ReadFileStamp(catalogue.path, &catalogue.size, &catalogue.stamp));

  InstallRecord r;
  r.section = "Editor";
  r.files = {outside, lookalike, setupCopy, catalogue};
  r.folders = {outsideFolder + "empty\\"};
  r.shortcutGroup = SetupSettings.StartMenuGroup;
  r.shortcutName = "Other";
  r.newRegKey = otherKey;
  // Listed twice, so that a count taken down per entry would show.
  r.runtimeFiles = {{otherDll, kRuntimeInstalled, false, false}, {otherDll, kRuntimeInstalled, false, false}};
  r.values = {{otherValue, false, ""}};
  string text = FormatInstallRecord(r);
  // Lines that climb out cannot be read at all.
  text += "file\t" + install_ + "..\\..\\Windows\\win.ini\t7\t1\r\nmade-folder\t" + install_ + "Editor\\..\\..\r\n";
  // Replaces the record that Install wrote, so Editor's real files are no longer listed anywhere.
  PlantFile(InstallRecordPath(install_, "Editor"), text);

  UninstallOutcome outcome = UninstallProgram(install_, "Editor", UninstallChoices());
  EXPECT_TRUE(FileExists(outside.path));
  EXPECT_TRUE(FileExists(lookalike.path));
  EXPECT_TRUE(FolderExists(outsideFolder + "empty"));
  EXPECT_TRUE(FileExists(otherLink));
  EXPECT_TRUE(RegKeyExists(otherKey));
  EXPECT_EQ("x", GetRegValue(otherValue).AsText());
  EXPECT_TRUE(FileExists(otherDll));
  EXPECT_TRUE(FileExists(setupCopy.path));
  EXPECT_TRUE(FileExists(catalogue.path));
  EXPECT_EQ(1, SharedFileCount(otherDll)) << "not counted down either";
  // Each refused entry has its own line with the reason, and the two unreadable lines are reported
  // together as a count.
  for (const string& part : {outside.path + ": outside the folders", lookalike.path + ": outside the folders",
                             outsideFolder + "empty\\: outside the folders", string("shortcut "),
                             "registry key " + otherKey, "registry value " + otherValue,
                             otherDll + ": outside the folders", string("was damaged: 2 lines"),
                             setupCopy.path + ": it is setup's own", catalogue.path + ": it is setup's own"})
    EXPECT_TRUE(Contains(outcome.kept, part)) << part;
  // What the record held that Editor did install is not removed either: the record no longer says so.
  EXPECT_TRUE(FileExists(Folder("Editor") + "Editor.exe"));
  // Even such a record is deleted at the end, so it is not offered for removal again.
  EXPECT_FALSE(ProgramRecorded(install_, "Editor"));
}

TEST_F(UninstallTest, ARecordThatIsNoRecordRemovesOnlyItselfAndItsEntry) {
  PlantFile(Folder("Viewer") + "viewer.exe", "MZ");
  // The first line that marks a file as an install record is absent, so the whole text is refused
  // and the file it names stays.
  PlantFile(InstallRecordPath(install_, "Viewer"), "file\t" + Folder("Viewer") + "viewer.exe\t2\t0\r\n");
  CreateRegValue(UninstallEntryKey("Viewer"), RegValue("Picture Viewer"));
  UninstallOutcome outcome = UninstallProgram(install_, "Viewer", UninstallChoices());
  // The failure is reported, yet record and entry go, or the program would stay listed with no way
  // to remove it.
  EXPECT_TRUE(Contains(outcome.kept, "could not be read"));
  EXPECT_TRUE(FileExists(Folder("Viewer") + "viewer.exe"));
  EXPECT_FALSE(ProgramRecorded(install_, "Viewer"));
  EXPECT_FALSE(RegKeyExists(UninstallEntryKey("Viewer")));
  EXPECT_TRUE(outcome.lastProgram);

  // A section without any record is reported as not installed and is not an error.
  outcome = UninstallProgram(install_, "Notes", UninstallChoices());
  EXPECT_TRUE(Contains(outcome.kept, "not installed"));
}

// Native stamps count nanoseconds since 1970: 19 digits, which the record must read back.
TEST(InstallRecordStamps, EveryInt64StampReadsBackAndNoMore) {
  // The limit is INT64_MAX, 9223372036854775807. One more no longer fits, and the line must count
  // as damaged instead of wrapping to a negative stamp.
  struct Case {
    const char* stamp;
    bool read;
  } cases[] = {{"1798761600123456789", true}, {"9223372036854775807", true},
               {"9223372036854775808", false}, {"12345678901234567890", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    InstallRecord r;
    // Parsing succeeds in all four cases: a bad line is only counted, while the rest of the record
    // stays usable.
    ASSERT_TRUE(ParseInstallRecord(std::string("darovad-install-record 1\r\nfile\tC:\\a.txt\t1\t") + c.stamp + "\r\n", &r));
    EXPECT_EQ(c.read ? 0 : 1, r.damagedLines);
    if (c.read) EXPECT_EQ(c.stamp, std::to_string(r.files.at(0).stamp));
  }
}

TEST_F(UninstallTest, RecordedProgramsAreReadFromTheRecordsNames) {
  // Record files are named after the section, so these names test the way there and back: a blank,
  // a leading x as in the encoded x41, and con, which Windows reserves for a device.
  for (const char* section : {"Editor", "Two words", "xed", "con"}) {
    InstallRecord r;
    r.section = section;
    ASSERT_TRUE(WriteInstallRecord(InstallRecordPath(install_, section), r));
  }
  // Neither name ends in .txt, so an unrelated file and a half-written record are both passed
  // over.
  PlantFile(InstallRecordFolder(install_) + "notes.bak", "");
  PlantFile(InstallRecordFolder(install_) + "x41.txt.new", "");
  // Sorted by character code, which puts capitals before small letters.
  EXPECT_EQ((vector<string>{"Editor", "Two words", "con", "xed"}), RecordedPrograms(install_));
  EXPECT_TRUE(ProgramRecorded(install_, "Two words"));
  EXPECT_FALSE(ProgramRecorded(install_, "Viewer"));
  // A folder without records gives an empty list, not a failure.
  EXPECT_TRUE(RecordedPrograms(FreshTestFolder()).empty());
}

TEST_F(UninstallTest, AfterTheLastProgramSetupTakesItsOwnFilesAndNothingElse) {
  const string group = StartMenuProgramsFolder() + SetupSettings.StartMenuGroup + "\\";
  fCreateShellLink(SetupSettings.StartMenuGroup, "Setup wizard", install_ + "DARovad.exe", "");
  PlantFile(install_ + "DARovad.exe", "MZ setup");
  PlantFile(install_ + "download\\programlist.ini.sig", "sig");
  // Both names of a download are here, the one in the catalogue and the real one, since either may
  // be in the cache.
  const vector<string> cached = {"files\\editor.zip", "files\\viewer.zip", "files\\pictures.zip",
                                 "rt\\spell.zip",     "rt\\spelling.zip",  "rt\\common.zip"};
  for (const string& name : cached) PlantFile(install_ + "download\\" + name, "PK");
  // An empty record folder must go too; it holds nothing that would keep it.
  EnsureFolder(InstallRecordFolder(install_));

  UninstallOutcome outcome;
  // The second argument is the copy now running. It cannot delete itself, so it is left without
  // being reported.
  RemoveSetupLeftovers(install_, install_ + "DARovad.exe", &outcome);
  EXPECT_TRUE(outcome.kept.empty()) << outcome.kept[0];
  EXPECT_FALSE(FolderExists(group));
  EXPECT_FALSE(FolderExists(install_ + "download"));
  EXPECT_FALSE(FolderExists(install_ + "installed"));
  EXPECT_TRUE(FileExists(install_ + "DARovad.exe")) << "the running copy is the caller's";
  EXPECT_TRUE(GetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath").IsNone());
  // The key goes because InstallPath was its only value; the next test shows that another value
  // keeps it.
  EXPECT_FALSE(RegKeyExists(SetupSettings.MachineRegistryRoot));

  // Run from elsewhere, the copy goes, and the folder with it.
  RemoveSetupLeftovers(install_, "C:\\elsewhere\\DARovad.exe", &outcome);
  EXPECT_TRUE(outcome.kept.empty());
  EXPECT_FALSE(FolderExists(install_));
}

TEST_F(UninstallTest, LeftoversKeepWhatTheCatalogueDoesNotName) {
  const string group = StartMenuProgramsFolder() + SetupSettings.StartMenuGroup + "\\";
  fCreateShellLink(SetupSettings.StartMenuGroup, "Setup wizard", install_ + "DARovad.exe", "");
  // Same target as setup's shortcut but another name, so the name decides what is removed.
  fCreateShellLink(SetupSettings.StartMenuGroup, "User's own", install_ + "DARovad.exe", "");
  PlantFile(install_ + "download\\files\\editor.zip", "PK");
  // Lies in the cache but is in no catalogue entry, so it stays and keeps its folders.
  PlantFile(install_ + "download\\files\\mine.zip", "PK");
  PlantFile(install_ + "notes.txt", "mine");
  // A value setup did not write must keep the whole key from being deleted.
  SetRegValue(SetupSettings.MachineRegistryRoot + "Other", RegValue("x"));

  UninstallOutcome outcome;
  RemoveSetupLeftovers(install_, "", &outcome);
  EXPECT_FALSE(FileExists(group + "Setup wizard.lnk"));
  EXPECT_TRUE(FileExists(group + "User's own.lnk"));
  EXPECT_FALSE(FileExists(install_ + "download\\files\\editor.zip"));
  EXPECT_TRUE(FileExists(install_ + "download\\files\\mine.zip"));
  EXPECT_TRUE(FileExists(install_ + "notes.txt"));
  EXPECT_TRUE(RegKeyExists(SetupSettings.MachineRegistryRoot));
  EXPECT_TRUE(Contains(outcome.kept, "Kept folder " + install_ + "download\\"));
  // The colon ends the path here. Without it, the line for the download folder, which starts with
  // the same path, would match as well.
  EXPECT_TRUE(Contains(outcome.kept, "Kept folder " + install_ + ":"));
}

}  // namespace
