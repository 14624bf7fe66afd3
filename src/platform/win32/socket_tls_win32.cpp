// socket_tls_win32.cpp: TLS on the Windows socket control, until the control carries its sessions.
#include "platform/socket_control.h"

bool SocketStartTls(SocketId, const std::string&) { return false; }
