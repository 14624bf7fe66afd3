// test_servers_win32.cpp: the test servers' folder, switches, trusted CA and message boxes for test programs under Wine.
#include "support/test_servers.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/robot_files.h"
#include "support/test_servers_folder.h"
#include "win32/machine_roots_win32.h"

namespace {

std::string Env(const char* name) {
  char value[4096];
  DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : "";
}

// Wine shows the Unix root as drive Z:, so the Unix folder the script was given
// is reached there.
std::string UnixToWine(const std::string& path) {
  if (path.empty() || path[0] != '/') return "";
  std::string windows = "Z:" + path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

std::string Folder() { return UnixToWine(Env("DAROVAD_PEERS")); }

// A file of the servers' folder ("www/a.txt") by its Windows path; "" when the folder is not known.
std::string FolderFile(const std::string& path) {
  return Folder().empty() ? "" : UnixToWine(Env("DAROVAD_PEERS") + "/" + path);
}

// Wine starts a Unix program given by its Unix path, but its process handle
// does not tell when the program ended: the script touches a file when done.
bool RunTool(const char* toolVariable, const std::string& command, const char* doneFile) {
  std::string tool = Env(toolVariable), dir = Env("DAROVAD_PEERS"), folder = Folder();
  if (tool.empty() || folder.empty()) return false;
  std::string done = folder + "\\" + doneFile;
  DeleteFileA(done.c_str());
  std::string line = "/bin/bash \"" + tool + "\" " + command + " \"" + dir + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(0, &line[0], 0, 0, FALSE, 0, 0, 0, &startup, &process)) return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int i = 0; i < 200; ++i) {
    if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(50);
  }
  return false;
}

}  // namespace

std::string ReadServersFile(const std::string& path, const std::string& missing) {
  std::string file = FolderFile(path);
  return file.empty() ? missing : ReadText(file, missing);
}

bool EmptyServersFile(const std::string& path) { return WriteServersFile(path, ""); }

bool WriteServersFile(const std::string& path, const std::string& contents) {
  std::string file = FolderFile(path);
  return !file.empty() && WriteText(file, contents);
}

bool RemoveServersFile(const std::string& path) {
  std::string file = FolderFile(path);
  return !file.empty() && (DeleteFileA(file.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND);
}

namespace {

// A visible dialog of this process, 0 when none is open.
HWND FindOwnBox() {
  for (HWND box = FindWindowExA(0, 0, "#32770", nullptr); box != 0;
       box = FindWindowExA(0, box, "#32770", nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(box)) return box;
  }
  return 0;
}

struct BoxIgnorer {
  std::atomic<bool> done{false};
  std::mutex mutex;
  std::vector<std::string> texts;
  std::thread thread;

  void Watch() {
    while (!done) {
      HWND box = FindOwnBox();
      if (box == 0) {
        Sleep(10);
        continue;
      }
      char text[2048] = "";
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message's static control
      {
        std::lock_guard<std::mutex> lock(mutex);
        texts.push_back(text);
      }
      HWND ignore = GetDlgItem(box, IDIGNORE);
      if (ignore != 0) {
        SendMessageA(ignore, BM_CLICK, 0, 0);
      } else {
        PostMessageA(box, WM_CLOSE, 0, 0);
      }
      for (int i = 0; IsWindow(box) && i < 500; ++i) Sleep(10);
    }
  }
};

BoxIgnorer* ignorer = nullptr;

}  // namespace

bool TrustTestCa() { return TrustMachineRoot(TestCaCertificate()); }

void DistrustTestCa() { DistrustMachineRoot(TestCaCertificate()); }

void StartIgnoringMessageBoxes() {
  if (ignorer != nullptr) return;
  ignorer = new BoxIgnorer;
  ignorer->thread = std::thread([] { ignorer->Watch(); });
}

std::vector<std::string> StopIgnoringMessageBoxes() {
  if (ignorer == nullptr) return {};
  ignorer->done = true;
  ignorer->thread.join();
  std::vector<std::string> texts = ignorer->texts;
  delete ignorer;
  ignorer = nullptr;
  return texts;
}

bool StopWebServer() { return RunTool("DAROVAD_PEERS_TOOL", "stop-nginx", "nginx-done"); }
bool StartWebServer() { return RunTool("DAROVAD_PEERS_TOOL", "start-nginx", "nginx-done"); }

bool SwitchLinkFault(const std::string& fault) {
  return RunTool("DAROVAD_NET_FAULTS_TOOL", fault, "net-faults-done");
}
