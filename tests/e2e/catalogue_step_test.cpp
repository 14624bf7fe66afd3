// catalogue_step_test.cpp: Next on the welcome page of the real exe against nginx on the demo branding's port: the list, the description panel, Back and Next, offline.
//
// The demo branding's base URL is http://127.0.0.1:8321, so this program runs
// nginx on that port for the whole run (every scenario of the window that
// presses Next then finds the demo catalogue). nginx is a Unix program: Wine
// starts it by its Unix path, through a script that touches a file when done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/robot.h"
#include "e2e/robot_files.h"

namespace {

const int kPort = 8321;
const int kStartTimeoutMs = 60000;
const int kTimeoutMs = 10000;
const char kCaption[] = "Brightwater Software Setup";
const char kWelcomeTitle[] = "Welcome to the Brightwater Software Setup wizard";
const char kSelectionTitle[] = "Select installation options";
const char kEditorText[] = "Text Editor\r\n\r\nEdits text.\r\nNeeds the common runtime.";

// Under Wine the Unix root is drive Z:; "" for any other path.
std::string UnixPathOf(const std::string& windowsPath) {
  if (windowsPath.size() < 2 || (windowsPath.compare(0, 2, "Z:") != 0 && windowsPath.compare(0, 2, "z:") != 0))
    return std::string();
  std::string path = windowsPath.substr(2);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// This source file's folder in Windows form, ending with "\": the fixtures lie beside it.
std::string SourceFolder() {
  std::string path = std::string("Z:") + __FILE__;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path.substr(0, path.find_last_of('\\') + 1);
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// nginx on 127.0.0.1:8321 serving a folder of this build tree, for the whole run.
class CatalogueServer : public testing::Environment {
 public:
  static std::string Folder() { return OwnFolder() + "catalogue-server\\"; }
  static std::string AccessLog() { return Folder() + "access.log"; }
  static bool running;

  void SetUp() override {
    std::string dir = UnixPathOf(Folder());
    if (dir.empty()) return;
    CreateDirectoryA(Folder().c_str(), 0);
    CreateDirectoryA((Folder() + "www").c_str(), 0);
    CreateDirectoryA((Folder() + "tmp").c_str(), 0);
    if (!CopyFileA((SourceFolder() + "fixtures\\programlist.ini").c_str(),
                   (Folder() + "www\\programlist.ini").c_str(), FALSE))
      return;
    std::string port = std::to_string(kPort);
    std::string config =
        "user root root;\ndaemon on;\nworker_processes 1;\npid " + dir + "nginx.pid;\nerror_log " + dir +
        "error.log;\nevents { worker_connections 64; }\nhttp {\n  log_format requests '\"$request\" $status';\n"
        "  access_log " + dir + "access.log requests;\n  client_body_temp_path " + dir + "tmp/body;\n"
        "  proxy_temp_path " + dir + "tmp/proxy;\n  fastcgi_temp_path " + dir + "tmp/fastcgi;\n"
        "  uwsgi_temp_path " + dir + "tmp/uwsgi;\n  scgi_temp_path " + dir + "tmp/scgi;\n"
        "  default_type application/octet-stream;\n  server {\n    listen 127.0.0.1:" + port +
        ";\n    root " + dir + "www;\n  }\n}\n";
    // Not root: nginx refuses the user line; it is only for root's workers.
    std::string script =
        "cd '" + dir + "' || exit 1\ntrap 'touch done' EXIT\n"
        "[ \"$(id -u)\" = 0 ] || sed -i '/^user /d' nginx.conf\n"
        "if [ \"$1\" = stop ]; then\n"
        "  [ -s nginx.pid ] && kill -TERM \"$(cat nginx.pid)\" 2>/dev/null\n"
        "  for i in $(seq 1 100); do (exec 3<>/dev/tcp/127.0.0.1/" + port + ") 2>/dev/null || exit 0; sleep 0.05; done\n"
        "  exit 1\nfi\n"
        "if (exec 3<>/dev/tcp/127.0.0.1/" + port + ") 2>/dev/null; then echo busy >outcome; exit 1; fi\n"
        ": >access.log\n"
        "nginx -p . -e error.log -c \"$PWD/nginx.conf\" 2>>error.log || { echo failed >outcome; exit 1; }\n"
        "for i in $(seq 1 100); do (exec 3<>/dev/tcp/127.0.0.1/" + port + ") 2>/dev/null && { echo running >outcome; exit 0; }; sleep 0.05; done\n"
        "echo failed >outcome\n";
    if (!WriteText(Folder() + "nginx.conf", config) || !WriteText(Folder() + "server.sh", script)) return;
    DeleteFileA((Folder() + "outcome").c_str());
    running = RunScript("start") && ReadText(Folder() + "outcome", "") == "running\n";
  }

  void TearDown() override {
    if (running) RunScript("stop");
    running = false;
  }

 private:
  static bool RunScript(const std::string& command) {
    std::string done = Folder() + "done";
    DeleteFileA(done.c_str());
    std::string line = "/bin/bash \"" + UnixPathOf(Folder()) + "server.sh\" " + command;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(0, &line[0], 0, 0, FALSE, 0, 0, 0, &startup, &process)) return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return WaitUntil([&] { return Exists(done); }, kTimeoutMs);
  }
};
bool CatalogueServer::running = false;

testing::Environment* const server = testing::AddGlobalTestEnvironment(new CatalogueServer);

class CatalogueStep : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CatalogueServer::running)
        << "nginx did not start on 127.0.0.1:" << kPort << " (is the port taken?); see "
        << CatalogueServer::Folder();
    // Each scenario starts the program from an emptied folder of its own, so
    // no catalogue of an earlier run lies beside it.
    folder_ = OwnFolder() + "catalogue-run-" + testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
    DeleteTree(folder_);
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), 0));
    ASSERT_TRUE(CopyFileA((OwnFolder() + "DARovad.exe").c_str(), (folder_ + "DARovad.exe").c_str(), FALSE));
    ASSERT_TRUE(WriteText(CatalogueServer::AccessLog(), ""));
  }
  void TearDown() override { StopProgram(&program_); }

  void Start() {
    ASSERT_TRUE(StartProgram(folder_ + "DARovad.exe", &program_));
    window_ = WaitForWindow(kCaption, program_.processId, kStartTimeoutMs);
    ASSERT_TRUE(window_);
    ASSERT_TRUE(WaitUntil([&] { return FindShownControl(window_, kWelcomeTitle) != 0; }, kTimeoutMs));
  }

  void PressNextToSelection() {
    ClickControl(FindControl(window_, "&Next >", "Button"));
    ASSERT_TRUE(WaitUntil([&] { return FindShownControl(window_, kSelectionTitle) != 0; }, kTimeoutMs));
  }

  HWND List() {
    std::vector<HWND> lists = Descendants(window_, "ListBox");
    return lists.size() == 1 ? lists[0] : 0;
  }

  std::vector<std::string> ListItems() { return ListBoxItems(List()); }

  void ClickItem(int index) {
    HWND list = List();
    RECT item = {};
    SendMessageTimeoutA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item), SMTO_ABORTIFHUNG, 2000, 0);
    POINT corner = {item.left, item.top};
    ClientToScreen(list, &corner);
    ClickAt(corner.x + 10, corner.y + (item.bottom - item.top) / 2);
  }

  std::string folder_;
  RunningProgram program_;
  HWND window_ = 0;
};

const std::vector<std::string> kItems = {"Text Editor v2.1", "Viewer"};

TEST_F(CatalogueStep, NextFetchesTheCatalogueAndBackAndNextKeepTheList) {
  Start();
  PressNextToSelection();
  EXPECT_TRUE(WaitUntil([&] { return ListItems() == kItems; }, kTimeoutMs));
  EXPECT_EQ(kItems, ListItems());
  EXPECT_EQ(1, Occurrences(ReadText(CatalogueServer::AccessLog(), ""), "\"GET /programlist.ini HTTP/1.1\" 200"));
  EXPECT_TRUE(Exists(folder_ + "download\\programlist.ini"));

  // The description panel shows the decoded text of the item under the focus.
  ClickItem(0);
  EXPECT_TRUE(WaitUntil([&] { return FindShownControl(window_, kEditorText, "Static") != 0; }, kTimeoutMs));
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("catalogue-description")));

  // Back and Next: no second fetch, the same list with its selection.
  ClickControl(FindControl(window_, "< &Back", "Button"));
  ASSERT_TRUE(WaitUntil([&] { return FindShownControl(window_, kWelcomeTitle) != 0; }, kTimeoutMs));
  PressNextToSelection();
  EXPECT_EQ(kItems, ListItems());
  DWORD_PTR selected = 0;
  SendMessageTimeoutA(List(), LB_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &selected);
  EXPECT_NE(0u, selected);
  EXPECT_EQ(1, Occurrences(ReadText(CatalogueServer::AccessLog(), ""), "GET "));
}

TEST_F(CatalogueStep, OfflineTheCatalogueBesideTheProgramNeedsNoNetwork) {
  ASSERT_TRUE(CreateDirectoryA((folder_ + "download").c_str(), 0));
  ASSERT_TRUE(CopyFileA((SourceFolder() + "fixtures\\programlist.ini").c_str(),
                        (folder_ + "download\\programlist.ini").c_str(), FALSE));
  Start();
  HWND offline = FindShownControl(window_, "O&ffline installation", "Button");
  ASSERT_TRUE(offline);
  ClickControl(offline);
  ASSERT_TRUE(WaitUntil([&] { return IsChecked(offline); }, kTimeoutMs));
  PressNextToSelection();
  EXPECT_TRUE(WaitUntil([&] { return ListItems() == kItems; }, kTimeoutMs));
  EXPECT_EQ("", ReadText(CatalogueServer::AccessLog(), ""));
}

}  // namespace
