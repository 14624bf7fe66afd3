// install_wizard.cpp: the install scenarios' folders, catalogue, registry and shortcut readers, and the way through the wizard's pages.
#include "e2e/install/install_wizard.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>

#include "support/test_servers.h"

// Drives the real setup wizard by its windows and reads back what it left on disk, in the
// registry, in the Start menu and in the web server's log. SetUp builds a fresh folder for each
// test and stores the install path before Start launches the program. The page methods are then
// called in page order, because each works on the page the one before it waited for. They share
// window_ and program_, which Start fills in. The free readers report an unreadable item by a
// marker value instead of failing the test.
const char kCompleteTitle[] = "Installation complete";
const char kIncompleteTitle[] = "Installation incomplete";
const char kCanceledTitle[] = "Setup canceled";
const char kCompleteMessage[] = "Installation of selected programs has been completed successfully.";
const char kIncompleteMessage[] =
    "Installation of one or more selected programs or required components failed.";

namespace {

// Wine's first start in a prefix can take a while; later waits are for one repaint.
const int kStartTimeoutMs = 60000;
const int kTimeoutMs = 10000;
const char kCaption[] = "Brightwater Software Setup";
const char kWelcomeTitle[] = "Welcome to the Brightwater Software Setup wizard";
const char kSelectionTitle[] = "Select installation options";
const char kDownloadTitle[] = "Download program files";
const char kMachineRoot[] = "Software\\Brightwater";

// The search goes on behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again. The pattern must not be empty: it would match at every position and the
// loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

long long FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High part 1 and
  // low part 5 give 4294967301.
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string FileTimeText(const std::string& path, bool utc) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return "";
  FILETIME shown = data.ftLastWriteTime;
  // This conversion uses the time offset in force now, not the one on the file's date.
  // SetFileTimeText uses the inverse call, so a text set there reads back the same here.
  if (!utc && !FileTimeToLocalFileTime(&data.ftLastWriteTime, &shown)) return "";
  SYSTEMTIME time;
  if (!FileTimeToSystemTime(&shown, &time)) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth, time.wDay, time.wHour,
                time.wMinute, time.wSecond);
  return text;
}

// Fails without touching the file when the text lacks one of its six numbers or names an
// impossible date, such as month 13.
bool SetFileTimeText(const std::string& path, const std::string& localText) {
  SYSTEMTIME time = {};
  unsigned year, month, day, hour, minute, second;
  if (std::sscanf(localText.c_str(), "%u-%u-%u %u:%u:%u", &year, &month, &day, &hour, &minute, &second) != 6)
    return false;
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  FILETIME local, universal;
  if (!SystemTimeToFileTime(&time, &local) || !LocalFileTimeToFileTime(&local, &universal)) return false;
  // Attribute access is enough to set a time, and OPEN_EXISTING makes a missing file an error
  // instead of creating one.
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                            OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The null pointers leave the creation and last-access times as they are.
  bool ok = SetFileTime(file, 0, 0, &universal) != 0;
  CloseHandle(file);
  return ok;
}

std::string MachineText(const std::string& key, const std::string& name) {
  HKEY opened = 0;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
    return "<missing>";
  char value[2048] = {};
  // One byte less than the zeroed buffer, so a value stored without its terminator still ends in
  // one. Text that does not fit makes the query fail and reads as "<missing>".
  DWORD size = sizeof value - 1, type = 0;
  LONG result = RegQueryValueExA(opened, name.c_str(), 0, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(opened);
  return result == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : "<missing>";
}

bool MachineKeyExists(const std::string& key) {
  HKEY opened = 0;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// Removes the key with its subkeys. The result is dropped because a key that is already absent is
// fine for a caller that wants a clean start.
void DeleteMachineTree(const std::string& key) { SHDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str()); }

long long MachineNumber(const std::string& key, const std::string& name) {
  HKEY opened = 0;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return -1;
  DWORD value = 0, size = sizeof value, type = 0;
  LONG result = RegQueryValueExA(opened, name.c_str(), 0, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(opened);
  // The value is unsigned when widened, so a stored 0xFFFFFFFF comes back as 4294967295 and cannot
  // be mistaken for the -1 of a failed read.
  return result == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long long>(value) : -1;
}

void ForgetUninstallEntriesAndCounts(const std::string& folder) {
  const char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  for (const char* section : {"Editor", "Viewer", "BigTool", "Notes", "Damaged", "Missing", "Captive"})
    DeleteMachineTree(std::string(kUninstall) + "Brightwater_" + section);
  HKEY shared = 0;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, &shared) != ERROR_SUCCESS)
    return;
  // Names first, deletions after: deleting while enumerating shifts the indexes.
  std::vector<std::string> ours;
  char name[1024];
  for (DWORD i = 0; i < 100000; ++i) {
    // Set again in each round, because the call overwrites it with the length of the name it
    // returned.
    DWORD length = sizeof name;
    if (RegEnumValueA(shared, i, name, &length, 0, 0, 0, 0) != ERROR_SUCCESS) break;
    // A prefix test that ignores case, as Windows paths do. The folder should end with a
    // backslash, so that "run1\" does not take in "run10\a.dll", and must not be empty, since a
    // comparison of zero characters matches every name.
    if (_strnicmp(name, folder.c_str(), folder.size()) == 0) ours.push_back(name);
  }
  for (const std::string& path : ours) RegDeleteValueA(shared, path.c_str());
  RegCloseKey(shared);
}

std::string StartMenuGroupFolder() {
  char path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(0, CSIDL_COMMON_PROGRAMS, 0, 0, path)) || path[0] == '\0') return "";
  return std::string(path) + "\\Brightwater Software\\";
}

std::string ShortcutTarget(const std::string& linkName) {
  std::string path = StartMenuGroupFolder() + linkName + ".lnk";
  wchar_t wide[MAX_PATH];
  if (!Exists(path) || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return "<missing>";
  std::string target = "<missing>";
  // A success code, even for a thread already initialized, has to be balanced by CoUninitialize. A
  // failure must not be, hence the check at the end.
  HRESULT com = CoInitializeEx(0, COINIT_APARTMENTTHREADED);
  IShellLinkA* link = 0;
  IPersistFile* file = 0;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, 0, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(wide, STGM_READ))) {
    char text[MAX_PATH * 2] = {};
    // The raw path is the one stored in the link, with environment variables left unexpanded.
    if (SUCCEEDED(link->GetPath(text, sizeof text, 0, SLGP_RAWPATH))) target = text;
  }
  // Both interfaces are released before COM is closed down, and each may still be null if an
  // earlier step failed.
  if (file) file->Release();
  if (link) link->Release();
  if (SUCCEEDED(com)) CoUninitialize();
  return target;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::vector<std::string> RequestedPaths() {
  std::vector<std::string> paths;
  std::string log = WebServerLog();
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    // A last line without a line break is still read.
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(at, end - at);
    at = end + 1;
    // "GET /path HTTP/1.1" status ...: the method and the path.
    size_t open = line.find('"'), version = line.find(" HTTP/");
    // For the line: - "GET /a.zip HTTP/1.1" 200, open is 2 and version is 13, so the 10 characters
    // from 3 on give GET /a.zip. Lines without both marks are skipped.
    if (open != std::string::npos && version != std::string::npos && version > open)
      paths.push_back(line.substr(open + 1, version - open - 1));
  }
  return paths;
}

std::string PublisherFolder() {
  // The macro must be a string literal, as it is joined to the backslash at compile time.
  std::string folder = DAROVAD_E2E_PUBLISHER "\\";
  for (char& c : folder)
    if (c == '/') c = '\\';
  return folder;
}

void InstallScenario::SetUp() {
  ASSERT_TRUE(TestServersRunning()) << "run under tools/test-servers";
  std::string base =
      OwnFolder() + "install-runs\\" + testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
  CreateDirectoryA((OwnFolder() + "install-runs").c_str(), 0);
  DeleteTree(base);
  setup_ = base + "setup\\";
  install_ = base + "Installed Programs\\";
  ASSERT_TRUE(CreateDirectoryA(base.c_str(), 0));
  ASSERT_TRUE(CreateDirectoryA(setup_.c_str(), 0));
  ASSERT_TRUE(CopyFileA((OwnFolder() + kSetupStubs + "DARovad.exe").c_str(), (setup_ + "DARovad.exe").c_str(), FALSE));
  PlaceCatalogue();

  // The install folder that page 1 offers, and nothing else of an earlier run.
  DeleteMachineTree(kMachineRoot);
  ForgetUninstallEntriesAndCounts(base);
  HKEY root = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kMachineRoot, 0, 0, 0, KEY_SET_VALUE, 0, &root, 0));
  LONG set = RegSetValueExA(root, "InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(install_.c_str()),
                            static_cast<DWORD>(install_.size() + 1));
  RegCloseKey(root);
  ASSERT_EQ(ERROR_SUCCESS, set);
  if (!StartMenuGroupFolder().empty()) DeleteTree(StartMenuGroupFolder());
  DeleteUserInternetSetting("ProxyEnable");
  DeleteUserInternetSetting("ProxyServer");
  ClearLogs();
}

void InstallScenario::TearDown() {
  StopProgram(&program_);
  // The server serves later tests too, so one that a test left stopped is started again here.
  if (serverStopped_) StartServer();
  DeleteUserInternetSetting("ProxyEnable");
  DeleteUserInternetSetting("ProxyServer");
}

void InstallScenario::PlaceCatalogue() {
  std::string catalogue = ReadText(PublisherFolder() + "programlist.ini.in");
  ASSERT_NE("<missing>", catalogue);
  catalogue = Replaced(catalogue, "@HOST@", WebServerUrl(""));
  // An online run moved the catalogue out and removed the emptied folder.
  CreateDirectoryA((setup_ + "download").c_str(), 0);
  ASSERT_TRUE(WriteText(setup_ + "download\\programlist.ini", catalogue));
}

void InstallScenario::ClearLogs() { ASSERT_TRUE(ClearServerLogs()); }

void InstallScenario::StopServer() {
  // Set before the attempt, so TearDown starts the server even when stopping it failed halfway.
  // StartServer clears it only after success.
  serverStopped_ = true;
  ASSERT_TRUE(StopWebServer());
}

void InstallScenario::StartServer() {
  ASSERT_TRUE(StartWebServer());
  serverStopped_ = false;
}

// Looks the control up afresh at each call, which lets the polling waits notice a page change.
HWND InstallScenario::Shown(const std::string& text, const std::string& className) {
  return FindShownControl(window_, text, className);
}

bool InstallScenario::HasControl(const std::string& text) { return FindControl(window_, text) != 0; }

void InstallScenario::Start(const std::string& folder) {
  std::string from = folder.empty() ? setup_ : folder;
  ASSERT_TRUE(StartProgram(from + "DARovad.exe", &program_, arguments_));
  window_ = WaitForWindow(kCaption, program_.processId, kStartTimeoutMs);
  ASSERT_TRUE(window_) << "no window captioned " << kCaption;
  ASSERT_TRUE(WaitUntil([&] { return Shown(kWelcomeTitle) != 0; }, kTimeoutMs));
}

void InstallScenario::CheckBox(const std::string& caption, bool checked) {
  HWND box = Shown(caption, "Button");
  ASSERT_TRUE(box) << "no check box " << caption;
  // A click toggles the box, so it is sent only when the state differs. The program handles it in
  // its own time, hence the wait.
  if (IsChecked(box) != checked) ClickControl(box);
  ASSERT_TRUE(WaitUntil([&] { return IsChecked(box) == checked; }, kTimeoutMs)) << caption;
}

void InstallScenario::OpenSelection(Mode mode) {
  CheckBox("O&ffline installation", true);
  ClickControl(FindControl(window_, "&Next >", "Button"));
  ASSERT_TRUE(WaitUntil([&] { return Shown(kSelectionTitle) != 0; }, kTimeoutMs));
  if (mode == kOffline) return;
  ClickControl(FindControl(window_, "< &Back", "Button"));
  // CheckBox finds only shown controls, so the welcome page must be back before its boxes are
  // used.
  ASSERT_TRUE(WaitUntil([&] { return Shown(kWelcomeTitle) != 0; }, kTimeoutMs));
  CheckBox("O&ffline installation", false);
  if (mode == kDownloadOnly) CheckBox("&Download only, do not install", true);
  ClickControl(FindControl(window_, "&Next >", "Button"));
  ASSERT_TRUE(WaitUntil([&] { return Shown(kSelectionTitle) != 0; }, kTimeoutMs));
}

void InstallScenario::SelectAndGoOn(const std::vector<int>& items) {
  std::vector<HWND> lists = Descendants(window_, "ListBox");
  ASSERT_EQ(1u, lists.size());
  HWND list = lists[0];
  DWORD_PTR count = 0;
  // Rows have positions to click only once the list is filled. A derived fixture with another
  // catalogue must set listed_ to its number of programs.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count) &&
               count == static_cast<DWORD_PTR>(listed_);
      },
      kTimeoutMs))
      << "the catalogue's programs are not listed";
  for (int index : items) {
    RECT item = {};
    // Windows copies the rectangle between the processes for this standard list message, so a
    // local address works.
    SendMessageTimeoutA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item), SMTO_ABORTIFHUNG, 2000, 0);
    POINT corner = {item.left, item.top};
    ClientToScreen(list, &corner);
    // Ten pixels in from the left and halfway down the row: a row from 32 to 48 is clicked 8
    // pixels below its top. An index should not be given twice, as a second click would toggle it
    // back.
    ClickAt(corner.x + 10, corner.y + (item.bottom - item.top) / 2);
    DWORD_PTR selected = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          return SendMessageTimeoutA(list, LB_GETSEL, index, 0, SMTO_ABORTIFHUNG, 2000, &selected) && selected > 0;
        },
        kTimeoutMs))
        << "item " << index << " not selected";
  }
  ClickControl(FindControl(window_, "&Next >", "Button"));
  ASSERT_TRUE(WaitUntil([&] { return Shown(kDownloadTitle) != 0; }, kTimeoutMs));
}

void InstallScenario::PressFinish() {
  HWND finish = FindControl(window_, "&Finish", "Button");
  ASSERT_TRUE(finish);
  ClickControl(finish);
  // The handle is kept from before the click, so a button that was disabled or hidden counts as
  // pressed.
  ASSERT_TRUE(WaitUntil([&] { return !IsEnabled(finish) || !IsShown(finish); }, kTimeoutMs)) << "Finish not taken";
}

int InstallScenario::TotalBarPercent() {
  // The two bars are the wide, low picture boxes of page 2; TotalBar is the lower.
  HWND bar = 0;
  RECT barRect = {};
  for (HWND box : Descendants(window_, "DARovadBox")) {
    RECT rect;
    if (!IsShown(box) || !GetWindowRect(box, &rect)) continue;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A box of 300 by 20 passes, as 300 is at least 5 times 20; one of 90 by 20 does not.
    if (height < 8 || height > 60 || width < 5 * height) continue;
    if (!bar || rect.top > barRect.top) {
      bar = box;
      barRect = rect;
    }
  }
  RECT client;
  // The sampled row lies 2 pixels below the top, so a box of 4 pixels or less is no use.
  if (!bar || !GetClientRect(bar, &client) || client.right <= 0 || client.bottom <= 4) return -1;
  POINT corner = {0, 0};
  ClientToScreen(bar, &corner);
  int width = client.right;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -1;  // one row, top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = 0;
  // Copies from the screen itself, so a window lying over the bar would be measured instead.
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP row = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, 0, 0);
  int filled = -1;
  if (memory && row) {
    HGDIOBJ old = SelectObject(memory, row);
    // A row near the top edge, above the percentage text.
    if (BitBlt(memory, 0, 0, width, 1, screen, corner.x, corner.y + 2, SRCCOPY)) {
      // GDI may batch the copy; the flush makes sure it has reached the bitmap before its bytes
      // are read.
      GdiFlush();
      filled = 0;
      // Each pixel is four bytes in the order blue, green, red, unused. Blue 200 with red 100
      // counts as filled; a grey of 230 in both does not.
      const unsigned char* pixel = static_cast<const unsigned char*>(bits);
      // The bar's picture is blue; its background is a pale grey.
      for (int x = 0; x < width; ++x, pixel += 4)
        if (pixel[0] > pixel[2] + 60) ++filled;
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(memory, old);
  }
  if (row) DeleteObject(row);
  if (memory) DeleteDC(memory);
  ReleaseDC(0, screen);
  // Rounded to the nearest percent: 101 filled pixels of 300 give (10100 + 150) / 300 = 34.
  return filled < 0 ? -1 : (filled * 100 + width / 2) / width;
}

// The bar is sampled once per poll and stored only when it differs from the last reading, so
// barSeen may skip values but holds no equal neighbours.
std::string InstallScenario::WaitForFinalPage(int timeoutMs, std::vector<int>* barSeen) {
  std::string title;
  WaitUntil(
      [&] {
        if (barSeen) {
          int percent = TotalBarPercent();
          if (percent >= 0 && (barSeen->empty() || barSeen->back() != percent)) barSeen->push_back(percent);
        }
        // A title counts only once the Close button is shown as well, so CloseWizard can follow at
        // once.
        if (!Shown("&Close", "Button")) return false;
        for (const char* candidate : {kCompleteTitle, kIncompleteTitle, kCanceledTitle})
          if (Shown(candidate)) {
            title = candidate;
            return true;
          }
        return false;
      },
      timeoutMs);
  return title;
}

void InstallScenario::Answer(const std::string& text, const std::string& button, int timeoutMs) {
  std::string shown;
  HWND box = WaitForMessageBox(program_.processId, timeoutMs, &shown);
  ASSERT_TRUE(box) << "no message box \"" << text << "\"";
  // Not fatal, so a box with the wrong text is still answered and does not block the wizard.
  EXPECT_EQ(text, shown);
  ASSERT_TRUE(PressMessageBoxButton(box, button)) << "no button " << button;
  // Waits until the box is gone, so that a following Answer does not find the same one again.
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, kTimeoutMs));
}

void InstallScenario::CloseWizard() {
  HWND close = Shown("&Close", "Button");
  ASSERT_TRUE(close);
  ClickControl(close);
  // Not fatal either, so StopProgram still runs when the process did not end in time.
  EXPECT_TRUE(WaitForExit(program_, kTimeoutMs));
  StopProgram(&program_);
}

void InstallScenario::RunToFinish(const std::vector<int>& items, Mode mode) {
  Start();
  // A fatal assertion leaves only the helper it is in, so each step is checked here before the
  // next one uses a page that may not have come.
  if (HasFatalFailure()) return;
  OpenSelection(mode);
  if (HasFatalFailure()) return;
  SelectAndGoOn(items);
  if (HasFatalFailure()) return;
  PressFinish();
}
