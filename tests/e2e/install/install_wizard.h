// install_wizard.h: one install scenario of the real wizard: its folders, the publisher's catalogue, and the user's way through the pages.
//
// Each test gets a setup folder (DARovad.exe with the catalogue beside it in
// download\) and an empty install folder, remembered as InstallPath under the
// branding's machine root, so page 1 offers it. The branding's base URL names a
// fixed port that the test servers do not use, so the catalogue is not fetched:
// the wizard reads it beside the program in offline mode, then the user goes
// back and turns offline mode off, and every file named by the catalogue's
// Host (nginx of this run) is fetched online, as after any offline start.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/robot.h"
#include "e2e/robot_files.h"

// Where the runs' wizards lie beside the tests: the stub branded by darovad-publish, as a
// publisher makes theirs (the build's own exe when the build made none).
#ifdef DAROVAD_E2E_STUBS
constexpr char kSetupStubs[] = DAROVAD_E2E_STUBS "\\";
#else
constexpr char kSetupStubs[] = "";
#endif

// The catalogue's programs, by their place in the list.
enum CatalogueProgram { kEditor = 0, kViewer, kBigTool, kNotes, kDamaged, kMissing, kCaptive };

extern const char kCompleteTitle[];
extern const char kIncompleteTitle[];
extern const char kCanceledTitle[];
extern const char kCompleteMessage[];
extern const char kIncompleteMessage[];

// Files, folders and the registry as the tests look at them (ReadText, WriteText, Exists
// and DeleteTree come with robot_files.h).
// The file's size; -1 when it is missing.
long long FileSize(const std::string& path);
// The last-write time as local "YYYY-MM-DD hh:mm:ss", or as UTC with utc; "" when missing.
std::string FileTimeText(const std::string& path, bool utc = false);
bool SetFileTimeText(const std::string& path, const std::string& localText);
// A text value under HKEY_LOCAL_MACHINE; "<missing>" when it cannot be read.
std::string MachineText(const std::string& key, const std::string& name);
bool MachineKeyExists(const std::string& key);
void DeleteMachineTree(const std::string& key);
// A DWORD value under HKEY_LOCAL_MACHINE (its name may hold backslashes); -1 when it cannot be read.
long long MachineNumber(const std::string& key, const std::string& name);
// The uninstall entries of the test branding's programs, and the SharedDLLs counts of files under folder.
void ForgetUninstallEntriesAndCounts(const std::string& folder);
// The target of a shortcut in the branding's Start-menu group; "<missing>" when unreadable.
std::string ShortcutTarget(const std::string& linkName);
std::string StartMenuGroupFolder();
int Occurrences(const std::string& text, const std::string& part);
// The request lines of nginx's access log, in order ("GET /publisher/editor.zip").
std::vector<std::string> RequestedPaths();
// The publisher's build folder in Windows form, ending with "\".
std::string PublisherFolder();

class InstallScenario : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the catalogue beside the program, its Host being nginx of this run.
  void PlaceCatalogue();
  // Starts the program in folder (the setup folder by default) and waits for page 0.
  void Start(const std::string& folder = "");
  // Page 0 to page 1 as described above: online, staying offline, or online
  // with "download only" checked on the way back through page 0.
  enum Mode { kOnline, kOffline, kDownloadOnly };
  void OpenSelection(Mode mode = kOnline);
  void CheckBox(const std::string& caption, bool checked);
  // Toggles the list items, then Next to page 2.
  void SelectAndGoOn(const std::vector<int>& items);
  void PressFinish();
  // Waits for page 3 and gives its title; "" when it did not show. With barSeen,
  // each new reading of TotalBarPercent on the way is added to it.
  std::string WaitForFinalPage(int timeoutMs = 90000, std::vector<int>* barSeen = 0);
  // TotalBar's percentage as the screen shows it: the share of its picture box
  // covered by the bar's blue picture; -1 while no bar is shown.
  int TotalBarPercent();
  // Waits for a message box of the program, checks its text and presses the button.
  void Answer(const std::string& text, const std::string& button, int timeoutMs = 60000);
  // Closes the ended wizard with "&Close" and waits for the process to end.
  void CloseWizard();
  // The whole way for the common case: start, selection, page 2, Finish.
  void RunToFinish(const std::vector<int>& items, Mode mode = kOnline);

  // nginx of this run stopped or started again; TearDown starts it when a test stopped it.
  void StopServer();
  void StartServer();
  // Empties nginx's and tinyproxy's logs.
  void ClearLogs();

  HWND Shown(const std::string& text, const std::string& className = "");
  bool HasControl(const std::string& text);

  std::string arguments_;  // the program's command line after its name; none by default
  std::string setup_;    // the program's own folder
  std::string install_;  // the install folder
  RunningProgram program_;
  HWND window_ = 0;
  bool serverStopped_ = false;
  int listed_ = kCaptive + 1;  // the programs the catalogue lists
};
