// test_servers_posix.cpp: the test servers' folder, logs and switches for native test programs.
#include "support/test_servers.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ReadAll(const std::string& path, const std::string& missing = "") {
  std::ifstream in(path, std::ios::binary);
  if (!in) return missing;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A "name=value" line's value in the ports file; "" when there is none.
std::string PortsValue(const std::string& name) {
  std::string dir = Env("DAROVAD_PEERS");
  if (dir.empty()) return "";
  std::istringstream ports(ReadAll(dir + "/ports"));
  std::string line;
  while (std::getline(ports, line))
    if (line.compare(0, name.size() + 1, name + "=") == 0) return line.substr(name.size() + 1);
  return "";
}

int PortOf(const std::string& name) { return std::atoi(PortsValue(name).c_str()); }

// Single quotes keep the shell from reading anything in the paths.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the script that the variable names with a command and the servers' folder.
bool RunTool(const char* toolVariable, const std::string& command) {
  std::string tool = Env(toolVariable), dir = Env("DAROVAD_PEERS");
  if (tool.empty() || dir.empty()) return false;
  // The script bounds its own waits, so this returns within seconds.
  std::string line = Quoted(tool) + " " + Quoted(command) + " " + Quoted(dir) + " >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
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
  std::string dir = Env("DAROVAD_PEERS");
  return dir.empty() ? "" : ReadAll(dir + "/certs/ca.der");
}

bool TrustTestCa() { return false; }
void DistrustTestCa() {}
void StartIgnoringMessageBoxes() {}
std::vector<std::string> StopIgnoringMessageBoxes() { return {}; }

std::string ServedFile(const std::string& path) {
  std::string dir = Env("DAROVAD_PEERS");
  return dir.empty() ? "<missing>" : ReadAll(dir + "/www" + path, "<missing>");
}

std::string WebServerLog() {
  std::string dir = Env("DAROVAD_PEERS");
  return dir.empty() ? "" : ReadAll(dir + "/access.log");
}

std::string ProxyLog() {
  std::string dir = Env("DAROVAD_PEERS");
  return dir.empty() ? "" : ReadAll(dir + "/tinyproxy.log");
}

bool ClearServerLogs() {
  std::string dir = Env("DAROVAD_PEERS");
  if (dir.empty()) return false;
  bool cleared = true;
  for (const char* log : {"/access.log", "/tinyproxy.log"}) {
    std::ofstream out(dir + log, std::ios::binary | std::ios::trunc);
    cleared = cleared && out.good();
  }
  return cleared;
}

bool StopWebServer() { return RunTool("DAROVAD_PEERS_TOOL", "stop-nginx"); }
bool StartWebServer() { return RunTool("DAROVAD_PEERS_TOOL", "start-nginx"); }

int LinkRoundTrip() {
  std::string dir = Env("DAROVAD_PEERS");
  return dir.empty() ? 0 : std::atoi(ReadAll(dir + "/round-trip").c_str());
}

bool SwitchLinkFault(const std::string& fault) { return RunTool("DAROVAD_NET_FAULTS_TOOL", fault); }
