// socket_record.cpp: the socket record's changes, and the socket calls that only read or fill it, for both socket bodies.
#include "platform/socket_record.h"

#include "platform/socket_buffers.h"

namespace {

SocketId nextSocket = 1;

}  // namespace

SocketId NextSocketId() {
  SocketId socket = nextSocket++;
  if (nextSocket <= 0) nextSocket = 1;
  return socket;
}

void ForgetConnection(SocketRecord& record) {
  record.state = kSocketClosed;
  record.received.clear();
  record.unsent.clear();
  record.awaited = -1;
  ++record.generation;
}

// Unlike ForgetConnection, this keeps the received bytes, which SocketGetData can still hand over,
// and the generation, because no new connection has begun.
void MarkConnectionFailed(SocketRecord& record) {
  record.unsent.clear();
  record.state = kSocketError;
}

bool SocketSetLocalPort(SocketId socket, int32_t port) {
  SocketRecord* record = FindSocketRecord(socket);
  if (record == nullptr || port < 0 || port > 65535) return false;
  record->localPort = port;
  return true;
}

int SocketState(SocketId socket) {
  SocketRecord* record = FindSocketRecord(socket);
  return record == nullptr ? kSocketClosed : record->state;
}

void SocketExpectBytes(SocketId socket, int64_t bytes) {
  SocketRecord* record = FindSocketRecord(socket);
  if (record != nullptr) record->awaited = bytes < 0 ? -1 : bytes;
}

void SocketGetData(SocketId socket, std::string* bytes) {
  SocketRecord* record = FindSocketRecord(socket);
  // For an unknown socket *bytes keeps what it held, whereas SocketReturnBuffer empties it.
  if (record != nullptr) HandOverReceived(record->received, bytes);
}

void SocketReturnBuffer(SocketId socket, std::string* bytes) {
  SocketRecord* record = FindSocketRecord(socket);
  if (record != nullptr) {
    KeepSpareBuffer(record->spare, bytes, kSocketMostSpare);
  } else if (bytes != nullptr) {
    bytes->clear();
  }
}
