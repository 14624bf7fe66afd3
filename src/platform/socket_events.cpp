// socket_events.cpp: raising a socket's events in their order, for both socket bodies.
#include "platform/socket_events.h"

#include <functional>

void RaiseSocketEvent(SocketId socket, SocketEvent event) {
  SocketRecord* record = FindSocketRecord(socket);
  if (record == nullptr) return;
  std::function<void()> handler = event == kEventConnect       ? record->events.Connect
                                  : event == kEventDataArrival ? record->events.DataArrival
                                                               : record->events.Close;
  if (handler) handler();
}

void ReportConnected(SocketId socket, SocketRecord& record) {
  // The state changes before the handler runs, so a handler that asks SocketState already reads
  // connected. The handler may destroy the socket, so record is not touched after it.
  record.state = kSocketConnected;
  RaiseSocketEvent(socket, kEventConnect);
}

void ReportPeerEnd(SocketId socket, SocketRecord& record) {
  if (record.state != kSocketConnected) return;
  record.state = kSocketClosing;
  RaiseSocketEvent(socket, kEventClose);
}

void ReportArrival(SocketId socket, unsigned generation, bool grew, bool peerEnded) {
  if (grew) RaiseSocketEvent(socket, kEventDataArrival);
  if (!peerEnded) return;
  SocketRecord* still = FindSocketRecord(socket);
  // A handler that closes the connection through ForgetConnection raises the count, say from 3 to
  // 4. The peer's end read under 3 is then dropped instead of being reported on a later connection
  // of the same id.
  if (still == nullptr || still->generation != generation) return;
  ReportPeerEnd(socket, *still);
}
