// socket_control_posix.cpp: the socket control of native builds: non-blocking BSD sockets, or the scripted peer.
//
// Nothing here calls a handler: state changes that the network reports, and
// everything the scripted peer sends, reach the socket through the event loop
// (PosixHandleSocketPoll, PosixRunSocketDeliveries), so events come only while
// the thread pumps.
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/posix/posix_event_loop.h"
#include "platform/posix/posix_socket_internal.h"
#include "platform/socket_buffers.h"
#include "platform/socket_connect_rules.h"
#include "platform/socket_control.h"
#include "platform/socket_events.h"
#include "platform/socket_record.h"

namespace {

struct PosixSocket : SocketRecord {
  int fd = -1;
  bool atEnd = false;  // the peer's end came: nothing more to read
  int script = -1;     // the scripted connection, -1 for a real socket
};

struct Delivery {
  unsigned long long sequence;
  SocketConnection connection;
  SocketDeliveryKind kind;
  std::string bytes;
};

std::map<SocketId, PosixSocket> sockets;
// By due time; one time's deliveries stay in the order queued.
std::multimap<long long, Delivery> deliveries;
unsigned long long nextSequence = 0;

// Enough per readiness that a fast peer cannot keep the thread reading for ever.
const size_t kMostBytesPerRead = 4 * 1024 * 1024;
// One recv's most, read straight into the received text.
const size_t kReadPiece = 1024 * 1024;
PosixSocket* Find(SocketId socket) {
  auto found = sockets.find(socket);
  return found == sockets.end() ? nullptr : &found->second;
}

PosixSocket* FindConnection(SocketConnection connection) {
  PosixSocket* record = Find(connection.socket);
  if (record == nullptr || record->generation != connection.generation) return nullptr;
  return record;
}

void DropDeliveries(SocketId socket) {
  for (auto it = deliveries.begin(); it != deliveries.end();) {
    if (it->second.connection.socket == socket) {
      it = deliveries.erase(it);
    } else {
      ++it;
    }
  }
}

void EndConnection(SocketId socket, PosixSocket& record) {
  if (record.script >= 0) PosixScriptClientClosed(record.script);
  if (record.fd >= 0) close(record.fd);
  record.fd = -1;
  record.script = -1;
  record.atEnd = false;
  ForgetConnection(record);
  DropDeliveries(socket);
}

void FailConnection(PosixSocket& record) {
  if (record.fd >= 0) close(record.fd);
  record.fd = -1;
  MarkConnectionFailed(record);
}

// The first IPv4 address of the host, else its first IPv6 one.
bool Resolve(const std::string& host, int port, sockaddr_storage* address, socklen_t* length) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  const addrinfo* chosen = nullptr;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET) {
      chosen = entry;
      break;
    }
    if (entry->ai_family == AF_INET6 && chosen == nullptr) chosen = entry;
  }
  bool ok = chosen != nullptr && chosen->ai_addrlen <= sizeof *address;
  if (ok) {
    std::memcpy(address, chosen->ai_addr, chosen->ai_addrlen);
    *length = chosen->ai_addrlen;
  }
  freeaddrinfo(found);
  return ok;
}

bool BindLocalPort(int fd, int family, int port) {
  sockaddr_storage local;
  std::memset(&local, 0, sizeof local);
  socklen_t length;
  if (family == AF_INET) {
    sockaddr_in* in = reinterpret_cast<sockaddr_in*>(&local);
    in->sin_family = AF_INET;
    in->sin_port = htons(static_cast<uint16_t>(port));
    in->sin_addr.s_addr = htonl(INADDR_ANY);
    length = sizeof *in;
  } else {
    sockaddr_in6* in6 = reinterpret_cast<sockaddr_in6*>(&local);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(static_cast<uint16_t>(port));
    in6->sin6_addr = in6addr_any;
    length = sizeof *in6;
  }
  return bind(fd, reinterpret_cast<sockaddr*>(&local), length) == 0;
}

// False when the connection broke (the state is then error).
bool SendQueued(PosixSocket& record) {
  while (!record.unsent.empty()) {
    ssize_t sent = send(record.fd, record.unsent.data(), record.unsent.size(),
                        MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      record.unsent.erase(0, static_cast<size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    FailConnection(record);
    return false;
  }
  return true;
}

// Whether the connection met itself, by the system's records of its two ends.
bool MetItself(int fd) {
  sockaddr_storage local, peer;
  socklen_t localLength = sizeof local, peerLength = sizeof peer;
  std::memset(&local, 0, sizeof local);
  std::memset(&peer, 0, sizeof peer);
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
      getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
    return false;
  }
  return ConnectedToItself(std::string(reinterpret_cast<const char*>(&local), localLength),
                           std::string(reinterpret_cast<const char*>(&peer), peerLength));
}

void HandleConnecting(SocketId socket, PosixSocket& record) {
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(record.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error != 0 || MetItself(record.fd)) {
    FailConnection(record);
    return;
  }
  ReportConnected(socket, record);
}

void HandleConnected(SocketId socket, PosixSocket& record, short ready) {
  SocketConnection connection{socket, record.generation};
  if ((ready & POLLOUT) != 0 && !SendQueued(record)) return;
  if ((ready & (POLLIN | POLLHUP | POLLERR)) == 0) return;
  size_t before = record.received.size();
  ReuseSpareBuffer(record.received, record.spare);
  // Bytes beyond `at` are stale (a handed-back string's): recv overwrites
  // them, and the string is cleared only where it must grow.
  size_t at = before;
  bool ended = false;
  while (at - before < kMostBytesPerRead) {
    size_t want = std::min(kReadPiece, kMostBytesPerRead - (at - before));
    if (record.received.size() < at + want) record.received.resize(at + want);
    ssize_t got = recv(record.fd, &record.received[at], want, MSG_DONTWAIT);
    if (got > 0) {
      at += static_cast<size_t>(got);
      // A short read took all that had come. Asking again only races the
      // sender for the few bytes it adds meanwhile: a download read that way
      // took a third longer, its file writes costing twice the system time.
      // Poll reports what comes next, the peer's end included.
      if (static_cast<size_t>(got) < want) break;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // The end, or a reset: either way the peer is gone, which the engine takes as its close.
    ended = true;
    break;
  }
  record.received.resize(at);
  if (ended) record.atEnd = true;
  ReportArrival(socket, connection.generation, record.received.size() > before, ended);
}

void Apply(const Delivery& delivery) {
  PosixSocket* record = FindConnection(delivery.connection);
  if (record == nullptr) return;
  SocketId socket = delivery.connection.socket;
  switch (delivery.kind) {
    case kDeliverConnected:
      if (record->state != kSocketConnecting) return;
      ReportConnected(socket, *record);
      return;
    case kDeliverRefused:
      if (record->state != kSocketConnecting) return;
      FailConnection(*record);
      return;
    case kDeliverData:
      if (record->state != kSocketConnected) return;
      record->received += delivery.bytes;
      RaiseSocketEvent(socket, kEventDataArrival);
      return;
    case kDeliverPeerClosed:
      ReportPeerEnd(socket, *record);
      return;
  }
}

}  // namespace

const size_t kSocketMostSpare = 2 * kMostBytesPerRead;

SocketRecord* FindSocketRecord(SocketId socket) { return Find(socket); }

SocketId SocketCreate(const SocketEvents& events) {
  SocketId socket = NextSocketId();
  sockets[socket].events = events;
  return socket;
}

void SocketDestroy(SocketId socket) {
  SocketClose(socket);
  sockets.erase(socket);
}

bool SocketConnect(SocketId socket, const std::string& host, const std::string& port) {
  PosixSocket* record = Find(socket);
  if (record == nullptr) return false;
  EndConnection(socket, *record);
  int portNumber = 0;
  if (!ParseConnectTarget(host, port, &portNumber)) return false;
  SocketConnection connection{socket, record->generation};
  int handle = -1;
  switch (PosixScriptConnect(host, port, record->localPort, connection, &handle)) {
    case kScriptFailsConnect:
      return false;
    case kScriptTakesConnect:
      record->script = handle;
      record->state = kSocketConnecting;
      return true;
    case kNoScript:
      break;
  }
  record->state = kSocketConnecting;
  sockaddr_storage address;
  socklen_t length = 0;
  if (!Resolve(host, portNumber, &address, &length)) {
    PosixQueueSocketDelivery(VirtualClockNow(), connection, kDeliverRefused);
    return true;
  }
  int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    PosixQueueSocketDelivery(VirtualClockNow(), connection, kDeliverRefused);
    return true;
  }
  if (record->localPort > 0 && !BindLocalPort(fd, address.ss_family, record->localPort)) {
    close(fd);
    record->state = kSocketClosed;
    return false;
  }
  record->fd = fd;
  // Even a connection made at once is reported by poll as writable, so it
  // takes the same way as one that is still in progress.
  int result;
  do {
    result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length);
  } while (result != 0 && errno == EINTR);
  if (result != 0 && errno != EINPROGRESS) {
    close(fd);
    record->fd = -1;
    PosixQueueSocketDelivery(VirtualClockNow(), connection, kDeliverRefused);
  }
  return true;
}

bool SocketSendData(SocketId socket, const std::string& bytes) {
  PosixSocket* record = Find(socket);
  if (record == nullptr || record->state != kSocketConnected) return false;
  record->awaited = -1;
  if (record->script >= 0) {
    if (PosixScriptSend(record->script, bytes)) return true;
    FailConnection(*record);
    return false;
  }
  record->unsent += bytes;
  return SendQueued(*record);
}

void SocketClose(SocketId socket) {
  PosixSocket* record = Find(socket);
  if (record != nullptr) EndConnection(socket, *record);
}

void PosixQueueSocketDelivery(long long due, SocketConnection connection, SocketDeliveryKind kind,
                              const std::string& bytes) {
  deliveries.emplace(due, Delivery{nextSequence++, connection, kind, bytes});
}

bool PosixNextSocketDelivery(long long* due) {
  if (deliveries.empty()) return false;
  *due = deliveries.begin()->first;
  return true;
}

bool PosixRunSocketDeliveries(long long now) {
  // Only what was queued before: a handler whose send makes the peer answer
  // at once does not keep this pump busy for ever.
  const unsigned long long end = nextSequence;
  bool ran = false;
  for (;;) {
    auto next = deliveries.begin();
    while (next != deliveries.end() && next->first <= now && next->second.sequence >= end) ++next;
    if (next == deliveries.end() || next->first > now) return ran;
    Delivery delivery = std::move(next->second);
    deliveries.erase(next);
    ran = true;
    Apply(delivery);
  }
}

void PosixCollectSocketPoll(SocketPoll* poll) {
  poll->fds.clear();
  poll->owners.clear();
  for (const auto& entry : sockets) {
    const PosixSocket& record = entry.second;
    if (record.fd < 0) continue;
    short events = 0;
    if (record.state == kSocketConnecting) {
      events = POLLOUT;
    } else if (record.state == kSocketConnected) {
      if (!record.atEnd) events |= POLLIN;
      if (!record.unsent.empty()) events |= POLLOUT;
    }
    if (events == 0) continue;
    poll->fds.push_back(pollfd{record.fd, events, 0});
    poll->owners.push_back(SocketConnection{entry.first, record.generation});
  }
}

bool PosixHandleSocketPoll(const SocketPoll& poll) {
  bool any = false;
  for (size_t i = 0; i < poll.fds.size() && i < poll.owners.size(); ++i) {
    short ready = poll.fds[i].revents;
    if (ready == 0) continue;
    any = true;
    // An earlier handler of this round may have closed the socket, or given
    // its descriptor's number to another connection.
    PosixSocket* record = FindConnection(poll.owners[i]);
    if (record == nullptr || record->fd != poll.fds[i].fd) continue;
    if (record->state == kSocketConnecting) {
      HandleConnecting(poll.owners[i].socket, *record);
    } else if (record->state == kSocketConnected) {
      HandleConnected(poll.owners[i].socket, *record, ready);
    }
  }
  return any;
}

void ResetPosixSockets() {
  for (auto& entry : sockets) EndConnection(entry.first, entry.second);
  deliveries.clear();
  ResetPosixScripts();
}
