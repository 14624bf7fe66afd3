// secure_channel.cpp: the CONNECT tunnel through a proxy and the TLS start on the open connection.
#include "transfer/secure_channel.h"

#include "transfer/host_parts.h"
#include "settings/setup_settings.h"
#include "platform/event_loop.h"
#include "platform/socket_control.h"
#include "transfer/command_channel.h"
#include "transfer/reply_headers.h"

namespace {

// A proxy's answer beyond this is no answer to a CONNECT.
const size_t kMostAnswer = 64 * 1024;

bool Canceled(const TransferState& t) { return t.SetupCanceled != nullptr && *t.SetupCanceled; }

void Tick(TransferState& t, bool on) {
  if (t.SetTimeOut != nullptr) t.SetTimeOut->SetRunning(on);
  t.TimeOutTicks = 0;
}

}  // namespace

std::string SecureServerAddress(const std::string& requestHost) {
  std::string::size_type colon = requestHost.find(':');
  if (colon != std::string::npos && colon + 1 < requestHost.size()) return requestHost;
  return HostNamePart(requestHost) + ":443";
}

std::string BuildTunnelRequest(const std::string& hostPort) {
  return "CONNECT " + hostPort + " HTTP/1.1\r\n" + "Host: " + hostPort + "\r\n" +
         SetupSettings.UserAgentLine + "Proxy-Connection: Keep-Alive\r\n" + "\r\n";
}

bool OpenProxyTunnel(TransferState& t, const std::string& hostPort) {
  // The DataArrival handler leaves the bytes in the socket meanwhile, so the
  // proxy's answer is read here and is never taken for a reply with a body
  // to write.
  t.HoldArrivals = true;
  std::string answer;
  std::string::size_type end = std::string::npos;
  if (SocketSendData(t.Sock, BuildTunnelRequest(hostPort))) {
    Tick(t, true);
    // The Close event and the ticks change what the loop tests; bytes come with DataArrival.
    for (;;) {
      SocketGetData(t.Sock, &answer);
      end = answer.find("\r\n\r\n");
      if (end != std::string::npos || answer.size() > kMostAnswer) break;
      if (SocketState(t.Sock) != kSocketConnected || t.TimeOutTicks >= t.TimeOutLimit || Canceled(t)) {
        break;
      }
      WaitForEvents();
    }
    Tick(t, false);
  }
  t.HoldArrivals = false;
  t.CommandComplete = false;  // a Close event meanwhile is read from the state below
  // TLS speaks first, so nothing may follow the answer.
  return end != std::string::npos && end + 4 == answer.size() &&
         GetStatusCode(answer.substr(0, end + 2)) / 100 == 2 && SocketState(t.Sock) == kSocketConnected;
}

bool OpenSecureChannel(TransferState& t, const std::string& serverName) {
  if (serverName.empty() || !SocketStartTls(t.Sock, serverName)) return false;
  return WaitForSecureChannel(t);
}
