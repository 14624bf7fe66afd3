// test_servers.h: the real peers of a test program, nginx and tinyproxy on 127.0.0.1, as tools/test-servers started them.
//
// The ctest entry runs the program through `tools/test-servers run DIR ...`,
// which sets DAROVAD_PEERS to DIR (and DAROVAD_PEERS_TOOL to the script). A
// program started without it sees no servers: ports are 0, texts "", and the
// switches fail. Every wait here is bounded.
#pragma once
#include <string>

// True when the servers' folder is known and its ports file names both ports.
bool TestServersRunning();
// nginx's port and tinyproxy's port on 127.0.0.1; 0 when not running.
int WebServerPort();
int ProxyPort();
// "http://127.0.0.1:PORT" + path; path begins with "/".
std::string WebServerUrl(const std::string& path);

// The bytes nginx serves for a path under its root ("/files/page.txt"), read
// from its folder; "<missing>" when there is no such file.
std::string ServedFile(const std::string& path);
// nginx's access log so far: one line per request with the request line in
// quotes, the status, the body bytes sent, via="..." and range="...".
std::string WebServerLog();
// tinyproxy's log so far; its CONNECT lines carry the request lines as the
// client sent them.
std::string ProxyLog();

// Stops nginx (cutting its open connections short) or starts it again on the
// same port; true when that finished within 10 s.
bool StopWebServer();
bool StartWebServer();
