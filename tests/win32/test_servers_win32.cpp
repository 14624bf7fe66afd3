// test_servers_win32.cpp: the test servers' folder, logs and switches for test programs under Wine.
#include "support/test_servers.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

std::string ReadAll(const std::string& path, const std::string& missing = "") {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            0, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return missing;
  std::string contents;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, 0) && got > 0) contents.append(buffer, got);
  CloseHandle(file);
  return contents;
}

// A "name=value" line's value in the ports file; "" when there is none.
std::string PortsValue(const std::string& name) {
  std::string folder = Folder();
  if (folder.empty()) return "";
  std::string ports = "\n" + ReadAll(folder + "\\ports");
  size_t at = ports.find("\n" + name + "=");
  if (at == std::string::npos) return "";
  at += name.size() + 2;
  size_t end = ports.find_first_of("\r\n", at);
  return ports.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

int PortOf(const std::string& name) { return std::atoi(PortsValue(name).c_str()); }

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

bool TestServersRunning() { return WebServerPort() != 0 && ProxyPort() != 0; }
int WebServerPort() { return PortOf("nginx"); }
int ProxyPort() { return PortOf("proxy"); }

std::string WebServerUrl(const std::string& path) {
  std::string address = PortsValue("address");
  return "http://" + (address.empty() ? std::string("127.0.0.1") : address) + ":" +
         std::to_string(WebServerPort()) + path;
}

int SecureServerPort(const std::string& name) { return PortOf(name); }

std::string SecureServerUrl(const std::string& path, const std::string& name) {
  return "https://localhost:" + std::to_string(SecureServerPort(name)) + path;
}

std::string TestCaCertificate() {
  std::string folder = Folder();
  return folder.empty() ? "" : ReadAll(folder + "\\certs\\ca.der");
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

std::string ServedFile(const std::string& path) {
  std::string folder = Folder();
  if (folder.empty()) return "<missing>";
  std::string windows = folder + "\\www" + path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return ReadAll(windows, "<missing>");
}

std::string WebServerLog() {
  std::string folder = Folder();
  return folder.empty() ? "" : ReadAll(folder + "\\access.log");
}

std::string ProxyLog() {
  std::string folder = Folder();
  return folder.empty() ? "" : ReadAll(folder + "\\tinyproxy.log");
}

bool ClearServerLogs() {
  std::string folder = Folder();
  if (folder.empty()) return false;
  bool cleared = true;
  for (const char* log : {"\\access.log", "\\tinyproxy.log"}) {
    HANDLE file = CreateFileA((folder + log).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                              CREATE_ALWAYS, 0, 0);
    if (file == INVALID_HANDLE_VALUE) {
      cleared = false;
      continue;
    }
    CloseHandle(file);
  }
  return cleared;
}

bool StopWebServer() { return RunTool("DAROVAD_PEERS_TOOL", "stop-nginx", "nginx-done"); }
bool StartWebServer() { return RunTool("DAROVAD_PEERS_TOOL", "start-nginx", "nginx-done"); }

int LinkRoundTrip() {
  std::string folder = Folder();
  return folder.empty() ? 0 : std::atoi(ReadAll(folder + "\\round-trip").c_str());
}

bool SwitchLinkFault(const std::string& fault) {
  return RunTool("DAROVAD_NET_FAULTS_TOOL", fault, "net-faults-done");
}
