// test_listener_win32.cpp: the tests' TCP peer on 127.0.0.1 with Winsock.
#include <winsock2.h>
#include <windows.h>

#include "support/test_listener.h"

// Opens a loopback TCP peer for tests: the constructor starts Winsock and listens on a port the
// system picks, Accept takes one client at a time, and Receive and Send move bytes over it. The
// handles live in this struct, and INVALID_SOCKET marks one that is not open, so after a failed
// start Port gives 0 and Accept returns false. Accepted sockets are non-blocking; waiting is done
// by select, with the caller's timeout.
struct TestListener::Sockets {
  SOCKET listening = INVALID_SOCKET;
  SOCKET client = INVALID_SOCKET;
  int port = 0;
  int clientPort = 0;
  bool started = false;
};

namespace {

// Waits until the socket can be read (or accepted from), or written.
bool WaitReady(SOCKET handle, bool forWriting, int timeoutMs) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(handle, &set);
  timeval limit;
  limit.tv_sec = timeoutMs / 1000;
  // The remainder goes in as microseconds: 1500 ms becomes tv_sec 1 and tv_usec 500000.
  limit.tv_usec = (timeoutMs % 1000) * 1000;
  int ready = forWriting ? select(0, nullptr, &set, nullptr, &limit)
                         : select(0, &set, nullptr, nullptr, &limit);
  return ready > 0;
}

}  // namespace

TestListener::TestListener() : sockets_(new Sockets()) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  sockets_->started = true;
  SOCKET handle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (handle == INVALID_SOCKET) return;
  sockaddr_in address;
  ZeroMemory(&address, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  // The port is still zero from ZeroMemory, so bind picks a free one and getsockname has to read
  // it back for Port.
  if (bind(handle, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(handle, 8) != 0 ||
      getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(handle);
    return;
  }
  sockets_->listening = handle;
  sockets_->port = ntohs(address.sin_port);
}

TestListener::~TestListener() {
  CloseClient();
  StopListening();
  // Comes after both sockets are closed, and only if WSAStartup succeeded, since the two calls
  // must balance.
  if (sockets_->started) WSACleanup();
}

int TestListener::Port() const { return sockets_->port; }

bool TestListener::Accept(int timeoutMs) {
  CloseClient();
  if (sockets_->listening == INVALID_SOCKET || !WaitReady(sockets_->listening, false, timeoutMs)) {
    return false;
  }
  sockaddr_in peer;
  int length = sizeof peer;
  SOCKET handle = accept(sockets_->listening, reinterpret_cast<sockaddr*>(&peer), &length);
  if (handle == INVALID_SOCKET) return false;
  u_long nonBlocking = 1;
  ioctlsocket(handle, FIONBIO, &nonBlocking);
  sockets_->client = handle;
  sockets_->clientPort = ntohs(peer.sin_port);
  return true;
}

int TestListener::ClientPort() const { return sockets_->clientPort; }

std::string TestListener::Receive(int timeoutMs) {
  std::string bytes;
  if (sockets_->client == INVALID_SOCKET || !WaitReady(sockets_->client, false, timeoutMs)) {
    return bytes;
  }
  char chunk[65536];
  for (;;) {
    // Reads on until the non-blocking socket has nothing more, the peer closes, or an error comes;
    // on a blocking socket this loop would hang after the last bytes.
    int got = recv(sockets_->client, chunk, sizeof chunk, 0);
    if (got <= 0) return bytes;
    bytes.append(chunk, static_cast<size_t>(got));
  }
}

size_t TestListener::Send(const std::string& bytes, int timeoutMs) {
  size_t sent = 0;
  while (sockets_->client != INVALID_SOCKET && sent < bytes.size()) {
    size_t left = bytes.size() - sent;
    int size = left > 1024 * 1024 ? 1024 * 1024 : static_cast<int>(left);
    int done = send(sockets_->client, bytes.data() + sent, size, 0);
    if (done > 0) {
      // A send may take only part of the bytes, so the loop goes on from here. The timeout counts
      // for each wait, not for the whole call.
      sent += static_cast<size_t>(done);
    } else if (done == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK && timeoutMs > 0 &&
               WaitReady(sockets_->client, true, timeoutMs)) {
      continue;
    } else {
      break;
    }
  }
  return sent;
}

void TestListener::CloseClient() {
  if (sockets_->client != INVALID_SOCKET) closesocket(sockets_->client);
  sockets_->client = INVALID_SOCKET;
}

void TestListener::StopListening() {
  if (sockets_->listening != INVALID_SOCKET) closesocket(sockets_->listening);
  sockets_->listening = INVALID_SOCKET;
}
