// socket_events.h: the order in which both socket bodies raise a socket's events, and the state each one comes with.
//
// A handler is copied before it runs: it may close, destroy or reconnect its
// socket. After one, the socket is looked up again, and nothing more is raised
// unless it is still the connection that was read.
#pragma once
#include "platform/socket_control.h"
#include "platform/socket_record.h"

enum SocketEvent { kEventConnect, kEventDataArrival, kEventClose };

// Runs the socket's handler for the event, if it has one.
void RaiseSocketEvent(SocketId socket, SocketEvent event);
// The connection is made: the state connected, then Connect.
void ReportConnected(SocketId socket, SocketRecord& record);
// The peer's end came: on a connected socket the state closing, then Close;
// nothing otherwise (a socket closed, failed or already closing).
void ReportPeerEnd(SocketId socket, SocketRecord& record);
// What a read of the connection counted `generation` brought: DataArrival when
// the received text grew; then, when the peer's end came and that connection
// is still there, ReportPeerEnd.
void ReportArrival(SocketId socket, unsigned generation, bool grew, bool peerEnded);
