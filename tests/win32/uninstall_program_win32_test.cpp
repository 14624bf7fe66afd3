// uninstall_program_win32_test.cpp: a program removed by its record through the real Win32 API: stamps, a shortcut, a key tree, a file held open, a delete at restart.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "installer/install_record.h"
#include "installer/uninstall_entry.h"
#include "installer/uninstall_program.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/setup_toolkit.h"
#include "registry/registry_key_tree.h"
#include "registry/registry_ops.h"
#include "settings/setup_settings.h"
#include "support/test_world.h"

namespace {

// Plants an installed program by hand, with files, shortcut, registry keys and install record,
// then has UninstallProgram remove it while one file is held open. The message box answerer
// decides how that goes: one closes the handle and retries, the other cancels. The fixture points
// the global SetupSettings at fresh keys and a Start menu group for the test and puts the old
// settings back afterwards. The pending rename list belongs to the whole machine, so the test that
// adds to it saves and restores it.
const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";

// A handle that shuts deletion out, as a running program holds its files.
HANDLE heldFile = INVALID_HANDLE_VALUE;
int boxes = 0;

// The user closes the program that held the file and clicks Retry.
int CloseAndRetry(const std::string&, int style) {
  ++boxes;
  CloseHandle(heldFile);
  heldFile = INVALID_HANDLE_VALUE;
  // A box of another style is answered with Cancel, so the test's check that nothing was canceled
  // fails if the wrong question is asked.
  return style == (kBoxRetryCancel | kBoxIconExclamation) ? kAnswerRetry : kAnswerCancel;
}

// Leaves heldFile open, so the file stays undeletable for the unattended run that follows in the
// same test.
int AlwaysCancel(const std::string&, int) {
  ++boxes;
  return kAnswerCancel;
}

void Plant(const std::string& path, const std::string& contents) {
  // CreateFileA does not create missing folders, so the parent has to exist first.
  EnsureFolder(DirectoryPart(path));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
  CloseHandle(file);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The session manager's list of renames at the next start, as it stands.
std::string PendingRenames() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "";
  DWORD size = 0;
  std::string data;
  // The first query asks only for the size. The value is a list of null-separated strings, so it
  // is kept as raw bytes with their length and not as a C string.
  if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS &&
      size > 0) {
    data.resize(size);
    RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]), &size);
    data.resize(size);
  }
  RegCloseKey(key);
  return data;
}

void RestorePendingRenames(const std::string& data) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  // Empty data means that there was no value before, so it is deleted rather than written back as
  // an empty list.
  if (data.empty())
    RegDeleteValueA(key, "PendingFileRenameOperations");
  else
    RegSetValueExA(key, "PendingFileRenameOperations", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                   static_cast<DWORD>(data.size()));
  RegCloseKey(key);
}

class UninstallWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SetupSettings;
    boxes = 0;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    const std::string own = FreshTestFolder();
    // The trailing backslash is cut off so that FileNamePart gets the folder's number: a folder
    // ending in "\2\" gives a group name ending in "2".
    SetupSettings.StartMenuGroup = "DARovad uninstall test " + FileNamePart(own.substr(0, own.size() - 1));
    install_ = own + "Setup\\";
    newKey_ = FreshTestKey() + "Editor\\";
    CreateRegValue(SetupSettings.MachineRegistryRoot);
    SetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath", RegValue(install_));
    Plant(install_ + "download\\programlist.ini",
          "[Main]\r\nCount=1\r\nProgram0=Editor\r\n[Editor]\r\nName=Text Editor\r\nProgram=/editor.zip\r\n"
          "InstallTo=$(AppPath)Editor\r\nNewRegKey=" + newKey_ + "\r\n");
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    // The handle must be closed, or the file could not be deleted by the cleanup of the test
    // folders at exit. After CloseAndRetry it is already invalid and is not closed twice.
    if (heldFile != INVALID_HANDLE_VALUE) CloseHandle(heldFile);
    heldFile = INVALID_HANDLE_VALUE;
    RemoveDirectoryA((StartMenuProgramsFolder() + SetupSettings.StartMenuGroup).c_str());
    DeleteRegKeyTree(SetupSettings.MachineRegistryRoot);
    // Must come after the lines above, which read the group name and registry root from
    // SetupSettings; restored earlier, they would aim at the real settings.
    SetupSettings = saved_;
  }

  std::string Folder() const { return install_ + "Editor\\"; }

  // What the install of Editor leaves, with the file that the test holds open.
  std::string Install() {
    InstallRecord r;
    r.section = "Editor";
    r.name = "Text Editor";
    r.folders = {Folder(), Folder() + "doc\\"};
    for (const char* name : {"editor.exe", "doc\\read me.txt"}) {
      RecordedFile file;
      file.path = Folder() + name;
      Plant(file.path, std::string("contents of ") + name);
      // The stamp is read once the contents are written, so the record describes the file as it
      // now stands on disk.
      EXPECT_TRUE(ReadFileStamp(file.path, &file.size, &file.stamp));
      r.files.push_back(file);
    }
    r.shortcutGroup = SetupSettings.StartMenuGroup;
    r.shortcutName = "Text Editor";
    r.madeGroup = true;
    EXPECT_NE(0, fCreateShellLink(r.shortcutGroup, r.shortcutName, r.files[0].path, ""));
    r.newRegKey = newKey_;
    CreateRegValue(newKey_ + "Recent\\");
    // The value sits in a subkey, so removing newKey_ takes a recursive delete.
    SetRegValue(newKey_ + "Recent\\File1", RegValue("a.txt"));
    CreateRegValue(UninstallEntryKey("Editor"), RegValue("Text Editor"));
    EXPECT_TRUE(WriteInstallRecord(InstallRecordPath(install_, "Editor"), r));
    // FILE_SHARE_DELETE is left out on purpose: others may still read and write the file, but
    // deleting it fails with a sharing violation until this handle is closed.
    heldFile = CreateFileA(r.files[0].path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(heldFile, INVALID_HANDLE_VALUE);
    return r.files[0].path;
  }

  SetupSettingsRecord saved_;
  std::string install_;
  std::string newKey_;
};

TEST_F(UninstallWin32, AFileHeldOpenIsRetriedAndEverythingGoes) {
  const std::string held = Install();
  SetMessageBoxAnswerer(CloseAndRetry);
  UninstallOutcome outcome = UninstallProgram(install_, "Editor", UninstallChoices());
  // One box is enough, because the answerer closes the handle before it returns Retry and the
  // second attempt finds the file free.
  EXPECT_EQ(1, boxes);
  EXPECT_FALSE(outcome.canceled);
  // The streamed kept[0] is evaluated only when the check fails, and then the list has at least
  // one entry.
  EXPECT_TRUE(outcome.kept.empty()) << outcome.kept[0];
  EXPECT_TRUE(outcome.lastProgram);
  EXPECT_FALSE(Exists(held));
  EXPECT_FALSE(Exists(Folder()));
  EXPECT_FALSE(Exists(StartMenuProgramsFolder() + SetupSettings.StartMenuGroup));
  EXPECT_FALSE(RegKeyExists(newKey_));
  EXPECT_FALSE(RegKeyExists(UninstallEntryKey("Editor")));

  RemoveSetupLeftovers(install_, "", &outcome);
  EXPECT_TRUE(outcome.kept.empty()) << outcome.kept[0];
  EXPECT_FALSE(Exists(install_));
  EXPECT_FALSE(RegKeyExists(SetupSettings.MachineRegistryRoot));
}

TEST_F(UninstallWin32, UnattendedAFileHeldOpenGoesAtTheNextStartAndAttendedItStops) {
  // Taken before the uninstall runs, so that entries from elsewhere survive the restore below.
  const std::string before = PendingRenames();
  const std::string held = Install();
  SetMessageBoxAnswerer(AlwaysCancel);
  UninstallOutcome attended = UninstallProgram(install_, "Editor", UninstallChoices());
  EXPECT_TRUE(attended.canceled);
  // A canceled run must leave the record and the uninstall entry in place; the second run below
  // depends on that record.
  EXPECT_TRUE(ProgramRecorded(install_, "Editor"));
  EXPECT_TRUE(RegKeyExists(UninstallEntryKey("Editor")));

  UninstallChoices choices;
  choices.unattended = true;
  UninstallOutcome outcome = UninstallProgram(install_, "Editor", choices);
  const std::string pending = PendingRenames();
  // Put back before the checks, so that no failed expectation can leave the test's file on the
  // machine's list.
  RestorePendingRenames(before);
  EXPECT_FALSE(outcome.canceled);
  EXPECT_EQ(std::vector<std::string>{held}, outcome.scheduled);
  // The handle is still open and the deletion waits for a restart, so the file must still be here.
  EXPECT_TRUE(Exists(held));
  // Cutting two characters drops the drive, "C:\a\b" becoming "\a\b", so the match does not depend
  // on how the list writes the start of the path.
  EXPECT_NE(std::string::npos, pending.find(held.substr(2))) << "the system was asked to delete it";
  EXPECT_FALSE(ProgramRecorded(install_, "Editor"));
  EXPECT_FALSE(RegKeyExists(newKey_));
}

}  // namespace
