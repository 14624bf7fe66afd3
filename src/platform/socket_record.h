// socket_record.h: what both socket bodies keep of a socket apart from its system handles, and the socket calls that need nothing more.
//
// Each body keeps its sockets in records that begin with this one and lends
// them to the shared code through FindSocketRecord; its descriptor or handle,
// and anything else the system hands it, stays in the body.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/socket_control.h"

struct SocketRecord {
  SocketEvents events;
  int state = kSocketClosed;
  int localPort = 0;
  // Counts the socket's connections: whatever was meant for one, or read
  // before a handler ran, finds a later one changed.
  unsigned generation = 0;
  std::string received;
  // A string handed back by SocketReturnBuffer, its bytes stale: the next
  // read goes into it, so its memory is neither allocated nor cleared again.
  std::string spare;
  std::string unsent;  // queued bytes the network has not taken yet
  int64_t awaited = -1;  // SocketExpectBytes: what the reply still needs
};

// The body's record of the socket; nullptr for an unknown one. Each body defines it.
SocketRecord* FindSocketRecord(SocketId socket);
// A handed-back string larger than this is let go rather than kept. Each body
// defines it from the most it reads at once.
extern const size_t kSocketMostSpare;

// The id of a new socket: never 0, counting on from the last one.
SocketId NextSocketId();
// The record's side of ending a connection: the state closed, bytes not yet
// read or sent dropped, and the next connection counted.
void ForgetConnection(SocketRecord& record);
// The record's side of a failed connection: the state error, nothing left to send.
void MarkConnectionFailed(SocketRecord& record);
