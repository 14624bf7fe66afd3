// secure_channel.h: TLS for an https URL on the open connection, straight to the server or through a proxy's CONNECT tunnel.
//
// Both wait with the thread's events pumped, as the command channel's waits
// do, and give up after 20 ticks of silence without a message. Any failure is
// a failed connection: the caller closes the socket and goes to the
// unreachable step.
#pragma once
#include <string>

#include "transfer/transfer_state.h"

// "host:port" of an https RequestHost: the port it names, else 443.
std::string SecureServerAddress(const std::string& requestHost);

// The CONNECT request for hostPort ("host:port"), sent whole.
std::string BuildTunnelRequest(const std::string& hostPort);

// Asks the proxy the socket is connected to for a tunnel to hostPort and
// waits for its answer; true when it answered 2xx. The answer never reaches
// the reply reception: no cache file is opened or touched.
bool OpenProxyTunnel(TransferState& t, const std::string& hostPort);

// Starts TLS for serverName (SNI and the certificate's name) on the
// connected socket and waits for the handshake; true when it is established
// and the certificate verified.
bool OpenSecureChannel(TransferState& t, const std::string& serverName);
