// test_listener_posix.cpp: the tests' TCP peer on 127.0.0.1 with BSD sockets.
#include "support/test_listener.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

// A loopback TCP peer kept as plain descriptors, where -1 means closed, so every operation can
// test for a missing socket and closing twice does nothing. The constructor opens the listening
// socket, Accept moves one waiting connection into client, and Receive and Send then work on that
// client alone. Blocking happens in poll, with a time limit, while the transfers themselves use
// MSG_DONTWAIT.
struct TestListener::Sockets {
  int listening = -1;
  int client = -1;
  int port = 0;
  int clientPort = 0;
};

namespace {

// Waits until the descriptor is ready for what is asked.
bool WaitReady(int fd, short events, int timeoutMs) {
  pollfd entry{fd, events, 0};
  int ready;
  do {
    // A signal restarts the wait with the full timeout. A hang-up or socket error also counts as
    // ready, so the caller's next call reports it.
    ready = poll(&entry, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

TestListener::TestListener() : sockets_(new Sockets()) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed sin_port makes bind pick a free port, which getsockname then reads back into
  // address.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return;
  }
  sockets_->listening = fd;
  sockets_->port = ntohs(address.sin_port);
}

TestListener::~TestListener() {
  CloseClient();
  StopListening();
}

int TestListener::Port() const { return sockets_->port; }

bool TestListener::Accept(int timeoutMs) {
  // Done before waiting, so the earlier client is gone even when no new one comes.
  CloseClient();
  if (sockets_->listening < 0 || !WaitReady(sockets_->listening, POLLIN, timeoutMs)) return false;
  sockaddr_in peer;
  socklen_t length = sizeof peer;
  int fd = accept(sockets_->listening, reinterpret_cast<sockaddr*>(&peer), &length);
  if (fd < 0) return false;
  sockets_->client = fd;
  sockets_->clientPort = ntohs(peer.sin_port);
  return true;
}

int TestListener::ClientPort() const { return sockets_->clientPort; }

std::string TestListener::Receive(int timeoutMs) {
  std::string bytes;
  if (sockets_->client < 0 || !WaitReady(sockets_->client, POLLIN, timeoutMs)) return bytes;
  char chunk[65536];
  for (;;) {
    // Drains what has queued: 100000 bytes may come as 65536 and 34464, then EAGAIN ends the loop,
    // as does 0 at the client's close.
    ssize_t got = recv(sockets_->client, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got > 0) {
      bytes.append(chunk, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return bytes;
  }
}

size_t TestListener::Send(const std::string& bytes, int timeoutMs) {
  size_t sent = 0;
  while (sockets_->client >= 0 && sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a departed client into an error return; otherwise SIGPIPE
    // would end the test process.
    ssize_t done = send(sockets_->client, bytes.data() + sent, bytes.size() - sent,
                        MSG_DONTWAIT | MSG_NOSIGNAL);
    if (done > 0) {
      sent += static_cast<size_t>(done);
    } else if (done < 0 && errno == EINTR) {
      continue;
    } else if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && timeoutMs > 0 &&
               WaitReady(sockets_->client, POLLOUT, timeoutMs)) {
      continue;
    } else {
      break;
    }
  }
  return sent;
}

void TestListener::CloseClient() {
  if (sockets_->client >= 0) close(sockets_->client);
  sockets_->client = -1;
}

void TestListener::StopListening() {
  if (sockets_->listening >= 0) close(sockets_->listening);
  sockets_->listening = -1;
}
