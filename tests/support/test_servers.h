// test_servers.h: the real peers of a test program, nginx, busybox httpd and tinyproxy on 127.0.0.1, as tools/test-servers started them.
//
// The ctest entry runs the program through `tools/test-servers run DIR ...`,
// which sets DAROVAD_PEERS to DIR (and DAROVAD_PEERS_TOOL to the script). A
// program started without it sees no servers: ports are 0, texts "", and the
// switches fail. Under `tools/net-faults run DIR ...` the same servers run in
// a network namespace behind a slow, lossy link, plain nginx on an address of
// that namespace, and DAROVAD_NET_FAULTS_TOOL names the script that switches
// faults on the link. Every wait here is bounded.
#pragma once
#include <string>
#include <vector>

// True when the servers' folder is known and its ports file names both ports.
bool TestServersRunning();
// nginx's port and tinyproxy's port on 127.0.0.1; 0 when not running.
int WebServerPort();
int ProxyPort();
// "http://ADDRESS:PORT" + path, ADDRESS being 127.0.0.1 unless the ports file
// names another; path begins with "/".
std::string WebServerUrl(const std::string& path);
// busybox httpd's URL for a path of the same served folder ("http://127.0.0.1:PORT" + path):
// it honours Range but not If-Range, and answers a range past the end with the whole file.
std::string BusyboxUrl(const std::string& path);

// The https servers by name: "https" (a good certificate for localhost from
// the test CA), "https-wrong-name", "https-expired", "https-untrusted". The
// port is 0 when not running; the URL is "https://localhost:PORT" + path.
int SecureServerPort(const std::string& name = "https");
std::string SecureServerUrl(const std::string& path, const std::string& name = "https");
// The test CA's certificate (DER bytes); "" when the servers are not running.
std::string TestCaCertificate();
// Under Wine: adds the test CA to the machine's trusted roots (true when it is
// there now), and takes it out again. Call it before the process checks any
// certificate: Wine's chain engine reads the roots once. Natively false:
// there is no TLS.
bool TrustTestCa();
void DistrustTestCa();

// Under Wine: from another thread, answers every message box of this process
// with Ignore (closes one without that button) and keeps the boxes' texts
// until the stop, which gives them. Natively nothing, and no texts.
void StartIgnoringMessageBoxes();
std::vector<std::string> StopIgnoringMessageBoxes();

// The bytes nginx serves for a path under its root ("/files/page.txt"), read
// from its folder; "<missing>" when there is no such file.
std::string ServedFile(const std::string& path);
// Serves other bytes for a path under nginx's root from now on (a test that
// changes a served file and puts it back); false when it could not be written.
bool ReplaceServedFile(const std::string& path, const std::string& bytes);
// nginx's access log so far: one line per request with the request line in
// quotes, the status, the body bytes sent, via="..." and range="...".
std::string WebServerLog();
// tinyproxy's log so far; its CONNECT lines carry the request lines as the
// client sent them.
std::string ProxyLog();
// Empties both logs, so that what a test reads next is its own; false when
// the servers are not running or a log could not be written.
bool ClearServerLogs();

// Stops nginx (cutting its open connections short) or starts it again on the
// same port; true when that finished within 10 s.
bool StopWebServer();
bool StartWebServer();

// Under tools/net-faults: the link's round trip as the run measured it, in
// ms (0 elsewhere), and a fault switched on it: "drop" (silence both ways),
// "reset" (every segment from here answered with a reset), "unreachable"
// (ICMP host unreachable) or "restore"; true when that finished within 10 s.
int LinkRoundTrip();
bool SwitchLinkFault(const std::string& fault);
