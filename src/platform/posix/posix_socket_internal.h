// posix_socket_internal.h: what the posix socket control, its scripted peer and the event loop share.
#pragma once
#include <poll.h>

#include <string>
#include <vector>

#include "platform/socket_control.h"

// One connection of a socket. The socket counts its connections, so that
// whatever was meant for a connection since closed finds it gone.
struct SocketConnection {
  SocketId socket = 0;
  unsigned generation = 0;
};

enum SocketDeliveryKind {
  kDeliverConnected,   // state connected, the Connect event
  kDeliverRefused,     // state error
  kDeliverData,        // bytes into the socket's buffer, the DataArrival event
  kDeliverPeerClosed,  // state closing, the Close event
};

// Deliveries are what the scripted peer sends, and the outcomes the real
// socket knows at once (a host that does not resolve): they wait for their
// virtual time and for the thread to pump. Those of one time run in the order
// queued. A delivery for a closed connection is dropped.
void PosixQueueSocketDelivery(long long due, SocketConnection connection, SocketDeliveryKind kind,
                              const std::string& bytes = std::string());
// The earliest queued delivery's time; false when none is queued.
bool PosixNextSocketDelivery(long long* due);
// Runs the deliveries due at or before now that were queued before this call;
// false when there were none.
bool PosixRunSocketDeliveries(long long now);

// Real sockets that wait for the network, with the connection each belongs to.
struct SocketPoll {
  std::vector<pollfd> fds;
  std::vector<SocketConnection> owners;
};
void PosixCollectSocketPoll(SocketPoll* poll);
// Turns what poll() reported into state changes and events; true when any
// socket was ready.
bool PosixHandleSocketPoll(const SocketPoll& poll);
// Closes every connection and forgets every queued delivery and script; the
// sockets themselves stay, closed.
void ResetPosixSockets();

// The scripted peer's side (posix_socket_script.cpp).
enum ScriptConnectResult {
  kNoScript,            // no script for this host and port: a real connect
  kScriptFailsConnect,  // the connect fails at once
  kScriptTakesConnect,  // the script answers; *handle names the connection
};
ScriptConnectResult PosixScriptConnect(const std::string& host, const std::string& port,
                                       int localPort, SocketConnection connection, int* handle);
// The client sent bytes; false when the script makes the send fail.
bool PosixScriptSend(int handle, const std::string& bytes);
// The client closed the connection.
void PosixScriptClientClosed(int handle);
void ResetPosixScripts();
