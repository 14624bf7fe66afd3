// command_channel.h: the one HTTP connection: connecting, sending a request and waiting for its reply.
//
// Every wait pumps the thread's events, so socket events, SetTimeOut ticks and
// the user's actions (a cancel) run inside it and change the TransferState.
// A wait ends when its event comes or after 20 ticks without a socket event;
// the window's SetTimeOut timer (1000 ms, bound in the state) counts them.
// The state's window parts (SetTimeOut, SetupCanceled) must be bound.
#pragma once
#include <string>

#include "transfer/transfer_state.h"


// Opens a connection to "host" or "host:port" (port 80 when none is given),
// binding local ports from 1000 upward, one more after each failed attempt.
// True when the socket is connected. False, without a message, when 20 ticks
// pass without success or the local ports run out.
bool ConnectForHTTPRequest(TransferState& t, const std::string& host);

enum CommandOutcome {
  kCommandCompleted,   // the reply is complete, refused or dropped, the server closed, or canceled
  kCommandUnfinished,  // the wait ran out first ("Operation timed out" was shown)
  kCommandNotSent,     // the socket would not take the bytes; nothing was waited for
};
// Empties the receive buffer, sends the request whole and waits for the reply.
CommandOutcome SendCommand(TransferState& t, const std::string& command);

// Waits until CommandComplete is set or 20 ticks pass; on the time-out shows
// "Operation timed out" and waits for the user. Clears CommandComplete and the
// tick count at its end. True when CommandComplete was set.
bool WaitForCommandComplete(TransferState& t);

// After SocketStartTls on the connected socket: pumps until the handshake has
// ended or 20 ticks pass, then consumes the Connect event as the connect does.
// True when the socket is connected again; false, without a message, when the
// handshake failed or ran out of time.
bool WaitForSecureChannel(TransferState& t);

// Closes the socket (its state is closed on return); no other field changes.
void CloseConnection(TransferState& t);

// Between two requests on one connection: handles the socket events already
// queued (a server's close right after its reply often is) and tells whether
// the connection is still open. What those events completed belonged to the
// finished reply, so CommandComplete is false again afterwards.
bool ConnectionStaysOpen(TransferState& t);

// Event handlers the window binds: the socket's Connect and Close, and the
// SetTimeOut tick.
void SockConnect(TransferState& t);
void SockClose(TransferState& t);
void SetTimeOutTick(TransferState& t);
