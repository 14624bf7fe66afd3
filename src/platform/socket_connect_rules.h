// socket_connect_rules.h: what a connect of either socket body accepts, and when what it made is no connection.
#pragma once
#include <cstddef>
#include <string>

// The port text as a number in *portNumber; false for an empty host, a host
// with a NUL in it, or a port that is not a number in 1..65535.
bool ParseConnectTarget(const std::string& host, const std::string& port, int* portNumber);

// One end of a connection as the system reports it: the address family in the
// system's numbering (0 when unknown), the port and the address bytes.
struct SocketEnd {
  int family = 0;
  unsigned port = 0;
  std::string address;
};
// An end from the system's numbers: its family, its port (host order) and its address bytes.
SocketEnd MakeSocketEnd(int family, unsigned port, const void* address, size_t size);

// A connect from a local port to the same port of a local address on which
// nothing listens can meet itself (TCP's simultaneous open): "connected", with
// nobody at the other end. That is no server; it counts as a refused attempt.
bool ConnectedToItself(const SocketEnd& local, const SocketEnd& peer);
