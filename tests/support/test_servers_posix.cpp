// test_servers_posix.cpp: the test servers' folder, switches and Windows-only stand-ins for native test programs.
#include "support/test_servers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_servers_folder.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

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

std::string ReadServersFile(const std::string& path, const std::string& missing) {
  std::string dir = Env("DAROVAD_PEERS");
  if (dir.empty()) return missing;
  std::ifstream in(dir + "/" + path, std::ios::binary);
  if (!in) return missing;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool EmptyServersFile(const std::string& path) { return WriteServersFile(path, ""); }

bool WriteServersFile(const std::string& path, const std::string& contents) {
  std::string dir = Env("DAROVAD_PEERS");
  if (dir.empty()) return false;
  std::ofstream out(dir + "/" + path, std::ios::binary | std::ios::trunc);
  out << contents;
  return out.good();
}

bool RemoveServersFile(const std::string& path) {
  std::string dir = Env("DAROVAD_PEERS");
  return !dir.empty() && (std::remove((dir + "/" + path).c_str()) == 0 || errno == ENOENT);
}

bool TrustTestCa() { return false; }
void DistrustTestCa() {}
void StartIgnoringMessageBoxes() {}
std::vector<std::string> StopIgnoringMessageBoxes() { return {}; }

bool StopWebServer() { return RunTool("DAROVAD_PEERS_TOOL", "stop-nginx"); }
bool StartWebServer() { return RunTool("DAROVAD_PEERS_TOOL", "start-nginx"); }

bool SwitchLinkFault(const std::string& fault) { return RunTool("DAROVAD_NET_FAULTS_TOOL", fault); }
