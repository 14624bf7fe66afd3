// reply_socket_event.cpp: the socket's DataArrival event, which reads what the socket holds and hands it to reply reception.
//
// Kept apart from the reception itself so that programs which only take reply
// bytes (tests, the fuzz target) do not need the socket's body.
#include "platform/socket_control.h"
#include "transfer/reply_reception.h"

void SockDataArrival(TransferState& state) {
  state.TimeOutTicks = 0;
  // A finished reply leaves later data queued in the socket for the next wait.
  if (state.CommandComplete) return;
  std::string bytes;
  SocketGetData(state.Sock, &bytes);
  TakeReplyData(state, bytes);
  // The body's bytes are written by now; the socket reads the next ones into
  // the same memory.
  SocketReturnBuffer(state.Sock, &bytes);
}
