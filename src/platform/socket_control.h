// socket_control.h: one TCP client socket with events, the way the engine uses it.
//
// The socket's events (connected, data arrived, peer closed) are delivered only
// while the thread pumps events (PumpPendingEvents, WaitForEvents, an open
// message box), one handler at a time; never inside a call of this header.
// win32/ is Winsock2 with WSAAsyncSelect on a message window; posix/ is a
// non-blocking socket polled by the event loop, or a scripted peer for
// byte-exact tests (posix_socket_script.h).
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
// The peer closed the connection; the socket stays so until SocketClose.
const int kSocketClosing = 8;

struct SocketEvents {
  std::function<void()> Connect;      // the connection is made
  std::function<void()> DataArrival;  // data waits to be read with SocketGetData
  std::function<void()> Close;        // the peer closed the connection
};

typedef int SocketId;  // 0 is none

// A new socket in the closed state; its events are called with the socket's
// handlers as given here. Never 0.
SocketId SocketCreate(const SocketEvents& events);
// Closes the socket and forgets it; the id is then unknown (state 0, every
// call fails or does nothing). Handlers are never called after this.
void SocketDestroy(SocketId socket);
// The local port the next connect binds (0: any free port); false (an error
// raised) for a value outside 0..65535. A port that is taken makes the connect
// fail.
bool SocketSetLocalPort(SocketId socket, int32_t port);
// Starts connecting and returns at once with the state connecting; then, while
// the thread pumps, the state becomes connected (and Connect fires) or error
// (a refused connection, a host that cannot be resolved). False (an error
// raised, the state closed) for a host or port that cannot be used at all (an
// empty host, a port that is not a number in 1..65535) or a local port that
// cannot be bound. A socket that is not closed is closed first.
bool SocketConnect(SocketId socket, const std::string& host, const std::string& port);
int SocketState(SocketId socket);
// Queues the bytes for sending and returns at once; they go out as the network
// takes them. False (nothing queued) unless the socket is connected, or when
// the connection has failed (the state is then error).
bool SocketSendData(SocketId socket, const std::string& bytes);
// The bytes the reply being read still needs, -1 when not known (the
// default, and again after each send): a slow stream's reads, taken in gulps a
// rest apart, are spaced so that its last bytes are read as they come.
void SocketExpectBytes(SocketId socket, int64_t bytes);
// Moves every byte received so far into *bytes, appending to what it holds;
// nothing when none came. Bytes are received while the thread pumps: each
// DataArrival follows bytes that came, and bytes a handler leaves unread stay
// for a later call.
void SocketGetData(SocketId socket, std::string* bytes);
// Hands back a string that SocketGetData filled, once its bytes are used: the
// socket receives into its memory next instead of allocating and clearing a
// new one. *bytes is left empty; an unknown socket only empties it.
void SocketReturnBuffer(SocketId socket, std::string* bytes);
// Closes the connection; the state is closed when this returns, bytes not yet
// read or sent are dropped, and no event of that connection comes any more.
void SocketClose(SocketId socket);
// Starts TLS on the connected socket for serverName, which is sent for SNI and
// is the name the server's certificate must carry; the system checks the chain
// to its trusted roots and the name. Returns at once with the state
// connecting; while the thread pumps, the handshake runs and the state becomes
// connected (the Connect event fires again) or error (a failed handshake, or a
// certificate that does not verify: there is no way to accept it anyway).
// From then on SendData, GetData and DataArrival carry the plain bytes, and
// the server's end of the session is the Close event. False, with nothing
// changed, unless the socket is connected with nothing received yet, for an
// empty name, or where TLS is not available (native builds).
bool SocketStartTls(SocketId socket, const std::string& serverName);
