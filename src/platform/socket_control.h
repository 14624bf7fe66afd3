// socket_control.h: one TCP client socket with events, the way the engine uses it.
//
// The socket's events (connected, data arrived, peer closed) are delivered only
// while the thread pumps events (PumpPendingEvents, WaitForEvents, an open
// message box), one handler at a time. win32/ is Winsock2 with WSAAsyncSelect
// on a message window; posix/ is a non-blocking socket polled by the event
// loop, or a scripted peer for byte-exact tests (posix_socket_script.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// States as the engine reads them.
const int kSocketClosed = 0;
const int kSocketConnected = 7;
const int kSocketError = 9;
// Any other value: busy (resolving, connecting, closing).
const int kSocketConnecting = 6;

struct SocketEvents {
  std::function<void()> Connect;      // the connection is made
  std::function<void()> DataArrival;  // data waits to be read with SocketGetData
  std::function<void()> Close;        // the peer closed the connection
};

typedef int SocketId;  // 0 is none

SocketId SocketCreate(const SocketEvents& events);
void SocketDestroy(SocketId socket);
// The local port the next connect binds; false (an error raised) when the port
// cannot be used.
bool SocketSetLocalPort(SocketId socket, int32_t port);
// Starts connecting and returns at once; the state then becomes connected (and
// Connect fires) or error. False (an error raised) for a host or port that
// cannot be used at all.
bool SocketConnect(SocketId socket, const std::string& host, const std::string& port);
int SocketState(SocketId socket);
// Queues the bytes for sending; false when the socket cannot send.
bool SocketSendData(SocketId socket, const std::string& bytes);
// Moves every byte received so far into *bytes (appending nothing when none).
void SocketGetData(SocketId socket, std::string* bytes);
// Closes the connection; the state is closed when this returns.
void SocketClose(SocketId socket);
