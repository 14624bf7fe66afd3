// test_servers_folder.cpp: what the test servers' folder tells (ports, URLs, logs, served files), for native and Wine test programs alike.
#include "support/test_servers_folder.h"

#include <cstdlib>
#include <string>

#include "support/test_servers.h"

namespace {

// A "name=value" line's value in the ports file; "" when there is none.
std::string PortsValue(const std::string& name) {
  // The newline put in front lets the first line match like every other one, and searching for
  // "\nname=" finds whole names only: a search for "https" passes over a line
  // "https-expired=8445", where "-" follows the name and not "=".
  std::string ports = "\n" + ReadServersFile("ports");
  size_t at = ports.find("\n" + name + "=");
  if (at == std::string::npos) return "";
  // Steps over the newline, the name and the "=": 5 + 2 = 7 characters for "proxy".
  at += name.size() + 2;
  size_t end = ports.find_first_of("\r\n", at);
  return ports.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// A missing folder, file or line gives "", which atoi turns into 0, the port that means not
// running.
int PortOf(const std::string& name) { return std::atoi(PortsValue(name).c_str()); }

}  // namespace

bool TestServersRunning() { return WebServerPort() != 0 && ProxyPort() != 0; }
int WebServerPort() { return PortOf("nginx"); }
int ProxyPort() { return PortOf("proxy"); }

std::string WebServerUrl(const std::string& path) {
  std::string address = PortsValue("address");
  return "http://" + (address.empty() ? std::string("127.0.0.1") : address) + ":" +
         std::to_string(WebServerPort()) + path;
}

std::string BusyboxUrl(const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(PortOf("busybox")) + path;
}

int SecureServerPort(const std::string& name) { return PortOf(name); }

std::string SecureServerUrl(const std::string& path, const std::string& name) {
  return "https://localhost:" + std::to_string(SecureServerPort(name)) + path;
}

std::string TestCaCertificate() { return ReadServersFile("certs/ca.der"); }

std::string ServedFile(const std::string& path) { return ReadServersFile("www" + path, "<missing>"); }

bool ReplaceServedFile(const std::string& path, const std::string& bytes) {
  return WriteServersFile("www" + path, bytes);
}

std::string WebServerLog() { return ReadServersFile("access.log"); }

std::string ProxyLog() { return ReadServersFile("tinyproxy.log"); }

bool ClearServerLogs() {
  // Both logs are emptied before the results are joined; a && between the calls would leave the
  // second log full when the first fails.
  bool access = EmptyServersFile("access.log");
  bool proxy = EmptyServersFile("tinyproxy.log");
  return access && proxy;
}

int LinkRoundTrip() { return std::atoi(ReadServersFile("round-trip").c_str()); }
