// reply_socket_event.cpp: the socket's DataArrival event, which reads what the socket holds and hands it to reply reception.
//
// Kept apart from the reception itself so that programs which only take reply
// bytes (tests, the fuzz target) do not need the socket's body.
#include "platform/socket_control.h"
#include "transfer/reply_reception.h"

void SockDataArrival(TransferState& state) {
  if (state.HoldArrivals) {
    state.TimeOutTicks = 0;
    return;
  }
  // Also after the reply is whole: bytes left queued in the socket would grow
  // it without bound while a peer kept sending, and would lead the next reply
  // on the connection. Reception keeps them, up to its bound, until the next
  // request empties the buffer.
  std::string bytes;
  SocketGetData(state.Sock, &bytes);
  TakeReplyData(state, bytes);
  // The body's bytes are written by now; the socket reads the next ones into
  // the same memory.
  SocketReturnBuffer(state.Sock, &bytes);
}
