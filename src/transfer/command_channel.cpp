// command_channel.cpp: connecting, sending and waiting on the one socket, with the 20-tick time-out.
#include "transfer/command_channel.h"

#include <cstdint>

#include "transfer/host_parts.h"
#include "transfer/transfer_question.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"

namespace {

const int32_t kFirstLocalPort = 1000;
const int32_t kLastLocalPort = 32767;

void StartTicking(TransferState& t) {
  // Enabling a running timer keeps its rhythm, so retries share one count.
  if (t.SetTimeOut != nullptr) t.SetTimeOut->SetRunning(true);
}

void StopTicking(TransferState& t) {
  if (t.SetTimeOut != nullptr) t.SetTimeOut->SetRunning(false);
  t.TimeOutTicks = 0;
}

// The window closes only after a cancel, and its unload closes the socket; the
// timer goes with the window, so a wait that finds both would never end.
bool WaitAbandoned(const TransferState& t) {
  return t.SetupCanceled != nullptr && *t.SetupCanceled &&
         SocketState(t.Sock) == kSocketClosed;
}

bool StillConnecting(const TransferState& t) {
  int state = SocketState(t.Sock);
  return t.TimeOutTicks < t.TimeOutLimit && state != kSocketConnected && state != kSocketError &&
         !WaitAbandoned(t);
}

void EmptyReceiveBuffer(TransferState& t) {
  t.ReceiveBuffer.clear();
  t.ReceiveStart = 0;
}

}  // namespace

bool ConnectForHTTPRequest(TransferState& t, const std::string& host) {
  EmptyReceiveBuffer(t);
  const std::string name = HostNamePart(host);
  const std::string port = HostPortPart(host);
  for (int32_t localPort = kFirstLocalPort; localPort <= kLastLocalPort; ++localPort) {
    if (!SocketSetLocalPort(t.Sock, localPort) || !SocketConnect(t.Sock, name, port)) {
      // A port or host the socket refuses at once is retried without waiting,
      // but the ticks that came meanwhile count too: each such attempt costs
      // real time (a port held by another program, or still waiting after an
      // earlier connection), and 31768 of them would hold the window, unpainted,
      // for a minute or more.
      StartTicking(t);
      SocketClose(t.Sock);
      PumpPendingEvents();
      if (t.TimeOutTicks >= t.TimeOutLimit) break;
      continue;
    }
    StartTicking(t);
    while (StillConnecting(t)) WaitForEvents();
    int state = SocketState(t.Sock);
    if (state != kSocketError) {
      StopTicking(t);
      if (state != kSocketConnected) return false;
      // The Connect event may have run already; this consumes it either way,
      // so it cannot end the wait for the first reply early.
      WaitForCommandComplete(t);
      return SocketState(t.Sock) == kSocketConnected;
    }
    SocketClose(t.Sock);
  }
  StopTicking(t);
  return false;
}

bool WaitForSecureChannel(TransferState& t) {
  StartTicking(t);
  while (StillConnecting(t)) WaitForEvents();
  bool connected = SocketState(t.Sock) == kSocketConnected;
  StopTicking(t);
  if (!connected) return false;
  WaitForCommandComplete(t);
  return SocketState(t.Sock) == kSocketConnected;
}

CommandOutcome SendCommand(TransferState& t, const std::string& command) {
  EmptyReceiveBuffer(t);
  if (!SocketSendData(t.Sock, command)) return kCommandNotSent;
  return WaitForCommandComplete(t) ? kCommandCompleted : kCommandUnfinished;
}

bool WaitForCommandComplete(TransferState& t) {
  StartTicking(t);
  while (t.TimeOutTicks < t.TimeOutLimit && !t.CommandComplete && !WaitAbandoned(t)) {
    WaitForEvents();
  }
  // Also when the reply completed with the 20th tick: the user saw the silence.
  if (t.TimeOutTicks >= t.TimeOutLimit) AskAboutTransfer(t, UiText(IDS_TIMED_OUT), kBoxOk, kAnswerOk);
  bool completed = t.CommandComplete;
  StopTicking(t);
  t.CommandComplete = false;
  return completed;
}

void CloseConnection(TransferState& t) { SocketClose(t.Sock); }

bool ConnectionStaysOpen(TransferState& t) {
  PumpPendingEvents();
  t.CommandComplete = false;
  return SocketState(t.Sock) == kSocketConnected;
}

void SockConnect(TransferState& t) {
  t.CommandComplete = true;
  t.TimeOutTicks = 0;
}

void SockClose(TransferState& t) {
  // A body without a length ends here; its file is the one CloseFileNumber names.
  if (t.CloseFileNumber != kNoFile) {
    CloseFileHandle(t.CloseFileNumber);
    if (t.Body.FileNumber == t.CloseFileNumber) t.Body.FileNumber = kNoFile;
    t.CloseFileNumber = kNoFile;
  }
  t.CommandComplete = true;
  t.TimeOutTicks = 0;
}

void SetTimeOutTick(TransferState& t) {
  if (t.TimeOutTicks < INT16_MAX) ++t.TimeOutTicks;
  // A second without a byte: the speed shown falls, rather than stand at its last value.
  UpdateDownloadFigures(t);
}
