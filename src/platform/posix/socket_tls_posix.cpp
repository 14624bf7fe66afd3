// socket_tls_posix.cpp: TLS on the posix socket control: not available, so an https connection is a failed connection.
#include "platform/socket_control.h"

bool SocketStartTls(SocketId, const std::string&) { return false; }
