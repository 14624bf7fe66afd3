// socket_connect_rules.cpp: the connect's target checks and the self-connect rule, for both socket bodies.
#include "platform/socket_connect_rules.h"

namespace {

bool ParsePort(const std::string& text, int* port) {
  // Five characters at most keep value within 99999, so the sum cannot overflow. Leading zeros
  // count too: "00080" gives 80, "000080" is refused.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  *port = value;
  return true;
}

}  // namespace

bool ParseConnectTarget(const std::string& host, const std::string& port, int* portNumber) {
  return !host.empty() && host.find('\0') == std::string::npos && ParsePort(port, portNumber);
}

bool ConnectedToItself(const std::string& localEnd, const std::string& peerEnd) {
  // Two empty ends would compare equal, so a missing record is ruled out first.
  return !localEnd.empty() && localEnd == peerEnd;
}
