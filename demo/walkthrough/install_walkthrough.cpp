// install_walkthrough.cpp: the run command's unattended install: drives DARovad.exe through a whole install of every
// demo program, then reports where the programs, runtime files, registry entries and shortcuts landed and starts
// each program from its shortcut.
//
// Started beside DARovad.exe; screenshots go to screenshots\run-wizard-*.bmp there. The report goes to the file
// named by the first argument (else to the console); every shortfall is a line beginning "FAILED", and the exit
// code is 0 only when there is none. A second argument names the wizard to drive in place of the DARovad.exe
// beside it: the signed demo's, whose catalogue must come with its signature.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/robot.h"

namespace {

const int kStartTimeoutMs = 60000;
const int kPageTimeoutMs = 20000;
const int kInstallTimeoutMs = 300000;
const char kCaption[] = "Brightwater Software Setup";
const char kWelcomeTitle[] = "Welcome to the Brightwater Software Setup wizard";
const char kSelectionTitle[] = "Select installation options";
const char kDownloadTitle[] = "Download program files";
const char kInstallingText[] = "Downloading and installing selected programs...";
const char kMachineRoot[] = "Software\\Brightwater";
const char kStartMenuGroup[] = "Brightwater Software";
const char kGreeting[] = "Hello from the Brightwater common runtime";

// What the demo catalogue installs, by where it must land.
struct ExpectedProgram {
  const char* linkName;   // the Start-menu shortcut
  const char* path;       // the executable, under the install folder
  const char* caption;    // its window's caption
  const char* mustShow;   // a text its window shows only when it found its libraries
};
const ExpectedProgram kPrograms[] = {
    {"Brightwater Text Editor", "Editor\\editor.exe", "Brightwater Text Editor", "Spelling checker 1.2 is ready."},
    {"Picture Viewer", "Viewer\\bin\\viewer.exe", "Brightwater Picture Viewer", kGreeting},
    {"Brightwater Notes", "Notes\\notes.exe", "Brightwater Notes", kGreeting},
};
const char* const kInstallFolderFiles[] = {"DARovad.exe", "download\\programlist.ini", "download\\programlist.ini.sig",
                                           "Editor\\brightwater_spelling.dll", "Editor\\readme.txt",
                                           "Viewer\\readme.txt", "Notes\\readme.txt"};

bool failed = false;
std::string wizardPath;

void Say(const char* format, const std::string& a = "", const std::string& b = "") {
  std::printf(format, a.c_str(), b.c_str());
  std::printf("\n");
  std::fflush(stdout);
}

void Fail(const char* format, const std::string& a = "", const std::string& b = "") {
  failed = true;
  std::printf("FAILED: ");
  Say(format, a, b);
}

void Shoot(HWND window, const std::string& name) {
  Sleep(400);  // let the page paint
  if (!SaveScreenshot(window, ScreenshotPath("run-wizard-" + name))) Fail("no screenshot %s", name);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A text value of the registry; "" when it is missing.
std::string RegistryText(HKEY root, const std::string& key, const std::string& name) {
  HKEY opened = 0;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return std::string();
  char buffer[1024] = {};
  DWORD size = sizeof buffer - 1;
  DWORD type = 0;
  LONG status = RegQueryValueExA(opened, name.c_str(), 0, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return std::string();
  if (type == REG_DWORD && size == sizeof(DWORD)) return std::to_string(*reinterpret_cast<const DWORD*>(buffer));
  return type == REG_SZ ? std::string(buffer) : std::string();
}

bool RegistryKeyExists(HKEY root, const std::string& key) {
  HKEY opened = 0;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// The target of a shell link; "" when it cannot be read.
std::string LinkTarget(const std::string& linkPath) {
  std::string target;
  IShellLinkA* link = 0;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, 0, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))))
    return target;
  IPersistFile* file = 0;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t widePath[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath, MAX_PATH);
    char path[MAX_PATH] = {};
    if (SUCCEEDED(file->Load(widePath, STGM_READ)) && SUCCEEDED(link->GetPath(path, MAX_PATH, 0, 0)))
      target = path;
    file->Release();
  }
  link->Release();
  return target;
}

std::string StartMenuGroupFolder() {
  char path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(0, CSIDL_COMMON_PROGRAMS, 0, 0, path))) return std::string();
  return std::string(path) + "\\" + kStartMenuGroup + "\\";
}

std::string SystemFolder() {
  char path[MAX_PATH] = {};
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::string(path) + "\\" : std::string();
}

// Waits for a shown control with the text, answering (and failing on) any message box meanwhile.
bool WaitForShownText(HWND window, DWORD processId, const std::string& text, int timeoutMs) {
  return WaitUntil(
      [&] {
        std::string message;
        if (HWND box = WaitForMessageBox(processId, 0, &message)) {
          Fail("the wizard asked: %s", message);
          for (const char* answer : {"Ignore", "OK", "No", "Cancel"})
            if (PressMessageBoxButton(box, answer)) break;
        }
        return FindShownControl(window, text) != 0;
      },
      timeoutMs);
}

HWND List(HWND window) {
  std::vector<HWND> lists = Descendants(window, "ListBox");
  return lists.size() == 1 ? lists[0] : 0;
}

int ItemCount(HWND list) {
  DWORD_PTR count = 0;
  if (!list || !SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count)) return 0;
  return static_cast<int>(count);
}

bool IsItemSelected(HWND list, int index) {
  DWORD_PTR selected = 0;
  SendMessageTimeoutA(list, LB_GETSEL, index, 0, SMTO_ABORTIFHUNG, 2000, &selected);
  return selected != 0 && selected != static_cast<DWORD_PTR>(LB_ERR);
}

// A click toggles an item of the list, as a user selects several programs.
void SelectEveryItem(HWND list) {
  for (int i = 0; i < ItemCount(list); ++i) {
    if (IsItemSelected(list, i)) continue;
    RECT item = {};
    SendMessageTimeoutA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item), SMTO_ABORTIFHUNG, 2000, 0);
    POINT corner = {item.left, item.top};
    ClientToScreen(list, &corner);
    ClickAt(corner.x + 10, corner.y + (item.bottom - item.top) / 2);
    WaitUntil([&] { return IsItemSelected(list, i); }, 2000);
  }
}

// Welcome, selection of every program, Finish, the final page, Close. False when a page did not come.
bool DriveWizard() {
  RunningProgram wizard;
  if (!StartProgram(wizardPath, &wizard)) {
    Fail("DARovad.exe did not start");
    return false;
  }
  bool ok = false;
  HWND window = WaitForWindow(kCaption, wizard.processId, kStartTimeoutMs);
  DWORD id = wizard.processId;
  if (!window || !WaitForShownText(window, id, kWelcomeTitle, kPageTimeoutMs)) {
    Fail("the wizard's welcome page did not appear");
  } else {
    Shoot(window, "welcome");
    Say("welcome page: pressing Next fetches the catalogue");
    ClickControl(FindShownControl(window, "&Next >", "Button"));
    HWND list = 0;
    if (!WaitForShownText(window, id, kSelectionTitle, kPageTimeoutMs) ||
        !WaitUntil([&] { return ItemCount(list = List(window)) >= 3; }, kPageTimeoutMs)) {
      Fail("the list of programs did not appear");
    } else {
      SelectEveryItem(list);
      Shoot(window, "programs");
      Say("selection page: every program selected, pressing Next");
      ClickControl(FindShownControl(window, "&Next >", "Button"));
      if (!WaitForShownText(window, id, kDownloadTitle, kPageTimeoutMs)) {
        Fail("the download page did not appear");
      } else {
        Shoot(window, "download");
        Say("download page: pressing Finish");
        ClickControl(FindShownControl(window, "&Finish", "Button"));
        if (WaitUntil([&] { return FindShownControl(window, kInstallingText) != 0; }, 5000))
          Shoot(window, "progress");
        if (!WaitForShownText(window, id, "&Close", kInstallTimeoutMs)) {
          Fail("the final page did not appear");
        } else {
          Shoot(window, "final");
          std::string title = "no title";
          for (const char* shown : {"Installation complete", "Installation incomplete", "Setup canceled"})
            if (FindShownControl(window, shown)) title = shown;
          if (title != "Installation complete") Fail("the final page says %s", title);
          else Say("final page: %s", title);
          ClickControl(FindShownControl(window, "&Close", "Button"));
          ok = WaitForExit(wizard, kPageTimeoutMs);
          if (!ok) Fail("the wizard did not close");
        }
      }
    }
  }
  StopProgram(&wizard);
  return ok;
}

void CheckFile(const std::string& path) {
  if (Exists(path)) Say("  %s", path);
  else Fail("missing %s", path);
}

void CheckRegistryValue(HKEY root, const char* rootName, const std::string& key, const std::string& name) {
  std::string value = RegistryText(root, key, name);
  if (value.empty()) Fail("no registry value %s", std::string(rootName) + "\\" + key + "\\" + name);
  else Say("  %s = %s", std::string(rootName) + "\\" + key + "\\" + name, value);
}

void CheckRegistryKey(HKEY root, const char* rootName, const std::string& key) {
  if (RegistryKeyExists(root, key)) Say("  %s (key)", std::string(rootName) + "\\" + key);
  else Fail("no registry key %s", std::string(rootName) + "\\" + key);
}

// Starts the shortcut's target in its folder, as the shell does, and looks at the window it shows.
void StartFromShortcut(const ExpectedProgram& expected, const std::string& target) {
  RunningProgram program;
  if (!StartProgram(target, &program)) {
    Fail("%s did not start", target);
    return;
  }
  HWND window = WaitForWindow(expected.caption, program.processId, kPageTimeoutMs);
  if (!window) {
    Fail("%s showed no window (a library missing?)", target);
  } else {
    std::string name = target.substr(target.find_last_of('\\') + 1);
    name = name.substr(0, name.find('.'));
    Shoot(window, name);
    std::string text;
    for (HWND label : Descendants(window, "Static")) text += WindowText(label);
    if (text.find(expected.mustShow) == std::string::npos) Fail("%s shows: %s", expected.caption, text);
    else Say("  %s runs and shows \"%s\"", expected.caption, expected.mustShow);
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (!WaitForExit(program, kPageTimeoutMs)) Fail("%s did not close", expected.caption);
  }
  StopProgram(&program);
}

void ReportInstall() {
  std::string folder = RegistryText(HKEY_LOCAL_MACHINE, kMachineRoot, "InstallPath");
  if (folder.empty()) {
    Fail("no InstallPath under HKEY_LOCAL_MACHINE\\%s", kMachineRoot);
    return;
  }
  if (folder.back() != '\\') folder += '\\';
  Say("Installed into %s:", folder);
  for (const ExpectedProgram& program : kPrograms) CheckFile(folder + program.path);
  for (const char* file : kInstallFolderFiles) CheckFile(folder + file);
  Say("Runtime files in the system folder:");
  CheckFile(SystemFolder() + "brightwater_common.dll");

  Say("Registry entries:");
  CheckRegistryValue(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", kMachineRoot, "InstallPath");
  // The Serial of the last catalogue whose signature verified; an older one is refused from now on.
  CheckRegistryValue(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", kMachineRoot, "CatalogueSerial");
  CheckRegistryValue(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\Brightwater\\Common", "Folder");
  CheckRegistryValue(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\Brightwater\\Spelling", "Library");
  CheckRegistryKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Software\\Brightwater\\Editor\\Documents");
  CheckRegistryKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Software\\Brightwater\\Notes");

  std::string group = StartMenuGroupFolder();
  Say("Start-menu shortcuts in %s:", group);
  std::string setup = LinkTarget(group + "Setup wizard.lnk");
  if (setup.empty()) Fail("no shortcut \"Setup wizard\"");
  else Say("  Setup wizard -> %s", setup);
  std::vector<std::string> targets;
  for (const ExpectedProgram& program : kPrograms) {
    std::string target = LinkTarget(group + program.linkName + ".lnk");
    if (target.empty()) {
      Fail("no shortcut \"%s\"", program.linkName);
    } else if (lstrcmpiA(target.c_str(), (folder + program.path).c_str()) != 0) {
      Fail("the shortcut \"%s\" leads to %s", program.linkName, target);
    } else {
      Say("  %s -> %s", program.linkName, target);
    }
    targets.push_back(target);
  }

  Say("Each program started from its shortcut:");
  for (size_t i = 0; i < targets.size(); ++i)
    if (!targets[i].empty()) StartFromShortcut(kPrograms[i], targets[i]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && !std::freopen(argv[1], "w", stdout)) return 2;
  wizardPath = argc > 2 ? argv[2] : OwnFolder() + "DARovad.exe";
  CoInitialize(0);
  if (DriveWizard()) ReportInstall();
  CoUninitialize();
  return failed ? 1 : 0;
}
