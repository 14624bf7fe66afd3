// socket_connect_rules.h: what a connect of either socket body accepts, and when what it made is no connection.
#pragma once
#include <string>

// The port text as a number in *portNumber; false for an empty host, a host
// with a NUL in it, or a port that is not a number in 1..65535.
bool ParseConnectTarget(const std::string& host, const std::string& port, int* portNumber);

// A connect from a local port to the same port of a local address on which
// nothing listens can meet itself (TCP's simultaneous open): "connected", with
// nobody at the other end. That is no server; it counts as a refused attempt.
// The ends are the system's records of the local and the peer's address, byte
// for byte (family, port, address; what the system leaves unused is zero).
bool ConnectedToItself(const std::string& localEnd, const std::string& peerEnd);
