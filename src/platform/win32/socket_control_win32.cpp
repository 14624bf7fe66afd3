// socket_control_win32.cpp: the socket control on Windows: Winsock2 sockets that report through WSAAsyncSelect to a message-only window.
//
// Winsock posts its notifications to the thread's queue, so they become the
// socket's events only when the thread pumps messages (a wait or a message
// box), as the engine expects of the control it was written for.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <map>
#include <string>

#include "platform/socket_buffers.h"
#include "platform/socket_connect_rules.h"
#include "platform/socket_control.h"
#include "platform/socket_events.h"
#include "platform/socket_read_rest.h"
#include "platform/socket_record.h"
#include "platform/tick_clock.h"
#include "platform/win32/tls_client_win32.h"

namespace {

const size_t kAssumedReceiveBuffer = 64 * 1024;  // when the system does not say

struct Win32Socket : SocketRecord {
  SOCKET handle = INVALID_SOCKET;
  // The notification message of the current connection, 0 for none. Each
  // connection gets a message of its own: notifications still queued for a
  // closed socket find no connection, even when Winsock hands the same socket
  // value to the next one.
  UINT message = 0;
  // A TLS session once SocketStartTls asked for one: the network's bytes
  // wait in `sealed` (from sealedStart on) until they make whole records,
  // `received` and `unsent` hold plain bytes and records respectively.
  TlsClient* tls = nullptr;
  bool handshaking = false;
  std::string sealed;
  size_t sealedStart = 0;
  // A slow stream is read in gulps (platform/socket_read_rest.h): while it
  // rests, the socket asks for no FD_READ and reads at each tick of its rest
  // timer (its id is the socket's), so a gulp costs one wake-up, not two.
  ReadRest rest;
  size_t buffer = kAssumedReceiveBuffer;  // the receive buffer the system gave
  bool resting = false;
  int64_t restPeriod = 0;  // the timer's period while resting, ms
};

std::map<SocketId, Win32Socket> sockets;
HWND notifyWindow = 0;
bool winsockStarted = false;

const char kNotifyClass[] = "DARovadSocketNotify";
const UINT kFirstMessage = WM_APP + 0x100;
const UINT kLastMessage = 0xBFFF;
UINT nextMessage = kFirstMessage;
// Enough per notification that a fast peer cannot keep the thread reading for
// ever; Winsock posts FD_READ again for what is left. Each notification and
// each recv is a round trip to Wine's server, so a fast download wants few,
// large ones; the string read into is handed back and reused, so its memory
// is mapped once (Wine's heap maps blocks this large afresh) and not again
// for every notification. Past 2 MiB a download got no faster under Wine.
const size_t kMostBytesPerRead = 2 * 1024 * 1024;
const size_t kReadPiece = kMostBytesPerRead;
// The socket's own receive buffer. Under Wine a socket's buffer is fixed
// small, which leaves the kernel no room to grow the window: a sender that
// pushes large bursts (nginx with sendfile, as Debian ships it) then fills it
// between two notifications and waits, and every notification brought less
// than 100 KiB, 7 times slower than a download from the same server without
// sendfile. With room for a few notifications' worth, each one takes 1 to 2
// MiB whatever the sender does.
const int kReceiveBufferBytes = 8 * 1024 * 1024;

Win32Socket* Find(SocketId socket) {
  auto found = sockets.find(socket);
  return found == sockets.end() ? nullptr : &found->second;
}

// Notifications of a connected socket, and while it rests: only its end.
const long kConnectedEvents = FD_READ | FD_WRITE | FD_CLOSE;
const long kRestingEvents = FD_CLOSE;

// The rest ends: reads follow notifications again, and Winsock posts FD_READ
// at once for bytes already waiting. `ask` is false for a connection that is
// ending, whose notifications no longer matter.
void LeaveRest(SocketId socket, Win32Socket& record, bool ask) {
  if (!record.resting) return;
  KillTimer(notifyWindow, static_cast<UINT_PTR>(socket));
  record.resting = false;
  if (ask && record.handle != INVALID_SOCKET) WSAAsyncSelect(record.handle, notifyWindow, record.message, kConnectedEvents);
}

void EndRest(SocketId socket, Win32Socket& record, bool ask) {
  LeaveRest(socket, record, ask);
  EndReadRest(record.rest);
}

// After a read and its handlers: rest, change the rest's pace, or end it, by
// the stream's pace and what the reply still needs.
void PaceReads(SocketId socket, Win32Socket& record) {
  if (record.state != kSocketConnected || record.handle == INVALID_SOCKET) return;
  const int64_t ms = RestBeforeRead(record.rest, record.awaited);
  if (ms == 0) {
    LeaveRest(socket, record, true);
    return;
  }
  if (record.resting && record.restPeriod == ms) return;
  // A request still going out needs FD_WRITE: no rest then.
  if (!record.resting && (!record.unsent.empty() ||
                          WSAAsyncSelect(record.handle, notifyWindow, record.message, kRestingEvents) != 0)) {
    return;
  }
  record.resting = true;
  record.restPeriod = ms;
  if (SetTimer(notifyWindow, static_cast<UINT_PTR>(socket), static_cast<UINT>(ms), 0) == 0) LeaveRest(socket, record, true);
}

// A read that came without the peer's end: the stream's pace.
void NoteReadTaken(Win32Socket& record, size_t bytes) {
  if (bytes > 0) NoteRead(record.rest, TickClockMs(), bytes, record.buffer);
}

void DropHandle(Win32Socket& record) {
  if (record.handle != INVALID_SOCKET) closesocket(record.handle);
  record.handle = INVALID_SOCKET;
}

void EndSession(Win32Socket& record) {
  TlsClientEnd(record.tls);
  record.tls = nullptr;
  record.handshaking = false;
  record.sealed.clear();
  record.sealedStart = 0;
}

void EndConnection(SocketId socket, Win32Socket& record) {
  EndRest(socket, record, false);
  DropHandle(record);
  EndSession(record);
  record.message = 0;
  ForgetConnection(record);
}

void FailConnection(Win32Socket& record) {
  // Its rest timer, if it runs, finds it resting no more and stops.
  record.resting = false;
  EndReadRest(record.rest);
  DropHandle(record);
  EndSession(record);
  MarkConnectionFailed(record);
}

// The first IPv4 address of the host, else its first IPv6 one.
bool Resolve(const std::string& host, const std::string& port, sockaddr_storage* address,
             int* length) {
  addrinfo hints;
  ZeroMemory(&hints, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  const addrinfo* chosen = nullptr;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET) {
      chosen = entry;
      break;
    }
    if (entry->ai_family == AF_INET6 && chosen == nullptr) chosen = entry;
  }
  bool ok = chosen != nullptr && chosen->ai_addrlen <= sizeof *address;
  if (ok) {
    CopyMemory(address, chosen->ai_addr, chosen->ai_addrlen);
    *length = static_cast<int>(chosen->ai_addrlen);
  }
  freeaddrinfo(found);
  return ok;
}

bool BindLocalPort(SOCKET handle, int family, int port) {
  sockaddr_storage local;
  ZeroMemory(&local, sizeof local);
  int length;
  if (family == AF_INET) {
    sockaddr_in* in = reinterpret_cast<sockaddr_in*>(&local);
    in->sin_family = AF_INET;
    in->sin_port = htons(static_cast<u_short>(port));
    in->sin_addr.s_addr = htonl(INADDR_ANY);
    length = sizeof *in;
  } else {
    sockaddr_in6* in6 = reinterpret_cast<sockaddr_in6*>(&local);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(static_cast<u_short>(port));
    length = sizeof *in6;
  }
  return bind(handle, reinterpret_cast<sockaddr*>(&local), length) == 0;
}

// Whether the connection met itself, by the system's records of its two ends.
bool MetItself(SOCKET handle) {
  sockaddr_storage local, peer;
  int localLength = sizeof local, peerLength = sizeof peer;
  ZeroMemory(&local, sizeof local);
  ZeroMemory(&peer, sizeof peer);
  if (getsockname(handle, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
      getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
    return false;
  }
  return ConnectedToItself(std::string(reinterpret_cast<const char*>(&local), localLength),
                           std::string(reinterpret_cast<const char*>(&peer), peerLength));
}

// False when the connection broke (the state is then error).
bool SendQueued(Win32Socket& record) {
  while (!record.unsent.empty()) {
    const size_t most = 1024 * 1024;
    int size = static_cast<int>(record.unsent.size() > most ? most : record.unsent.size());
    int sent = send(record.handle, record.unsent.data(), size, 0);
    if (sent > 0) {
      record.unsent.erase(0, static_cast<size_t>(sent));
      continue;
    }
    // FD_WRITE comes when the network takes more.
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return true;
    FailConnection(record);
    return false;
  }
  return true;
}

// Reads what has come into the socket's buffer straight into `into` after
// its first `at` bytes; what lies beyond them is stale and is overwritten, so
// only the part the string must grow by is cleared. `into` ends at the last
// byte read; true when the peer's end came.
bool ReadAvailable(Win32Socket& record, std::string& into, size_t at, size_t limit) {
  const bool untilEnd = limit == static_cast<size_t>(-1);
  size_t first = limit < kMostBytesPerRead ? limit : kMostBytesPerRead;
  if (into.capacity() < at + first) into.reserve(at + first);
  size_t taken = 0;
  bool ended = false;
  while (taken < limit) {
    size_t want = limit - taken < kReadPiece ? limit - taken : kReadPiece;
    if (into.size() < at + want) into.resize(at + want);
    int got = recv(record.handle, &into[at], static_cast<int>(want), 0);
    if (got > 0) {
      at += static_cast<size_t>(got);
      taken += static_cast<size_t>(got);
      // A short read took what had come; asking again would only hear that
      // nothing waits, at the cost of a round trip. Later bytes post FD_READ
      // (or wait for the rest timer, while a slow stream rests).
      if (static_cast<size_t>(got) < want && !untilEnd) break;
      continue;
    }
    // Otherwise the end, or a reset: either way the peer is gone.
    ended = !(got == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK);
    break;
  }
  into.resize(at);
  return ended;
}

// The bytes the network gave (0 when none waited).
size_t HandleArrival(SocketId socket, Win32Socket& record, bool closing) {
  size_t before = record.received.size();
  ReuseSpareBuffer(record.received, record.spare);
  bool ended = ReadAvailable(record, record.received, before, closing ? static_cast<size_t>(-1) : kMostBytesPerRead);
  const size_t taken = record.received.size() - before;
  if (!closing && !ended) NoteReadTaken(record, taken);
  // A reset seen by recv is the peer's end too; its FD_CLOSE then finds the state moved on.
  ReportArrival(socket, record.generation, taken > 0, closing || ended);
  return taken;
}

void CompactSealed(Win32Socket& record) {
  if (record.sealedStart == 0) return;
  record.sealed.erase(0, record.sealedStart);
  record.sealedStart = 0;
}

// Queues what the session gives back for the server; false when the
// connection broke on it (the state is then error).
bool SendAnswer(Win32Socket& record, std::string& answer) {
  if (answer.empty()) return true;
  record.unsent += answer;
  answer.clear();
  return SendQueued(record);
}

// The handshake's next step; true when it ended and the socket is connected
// (its Connect event has run, which may have changed anything).
bool ContinueHandshake(SocketId socket, Win32Socket& record, bool ended) {
  std::string answer;
  TlsProgress progress = TlsClientHandshake(record.tls, &record.sealed, &record.sealedStart, &answer);
  if (progress == kTlsFailed) {
    FailConnection(record);
    return false;
  }
  if (!SendAnswer(record, answer)) return false;
  CompactSealed(record);
  if (progress == kTlsHandshaking) {
    if (ended) FailConnection(record);  // the server gave up on the handshake
    return false;
  }
  record.handshaking = false;
  ReportConnected(socket, record);
  return true;
}

// The network's bytes of a TLS connection: the handshake first, then records
// whose plain bytes become the received text. A damaged record ends the
// connection as the peer's end does.
// The sealed bytes the network gave (0 when none waited).
size_t HandleSealedArrival(SocketId socket, Win32Socket& record, bool closing) {
  const size_t sealedBefore = record.sealed.size();
  bool ended = ReadAvailable(record, record.sealed, record.sealed.size(), closing ? static_cast<size_t>(-1) : kMostBytesPerRead);
  const size_t taken = record.sealed.size() - sealedBefore;
  // A handshake's steps are small and each is awaited.
  if (!closing && !ended && !record.handshaking) NoteReadTaken(record, taken);
  const unsigned generation = record.generation;
  if (record.handshaking && !ContinueHandshake(socket, record, ended)) return taken;
  Win32Socket* still = Find(socket);
  if (still == nullptr || still->generation != generation || still->tls == nullptr) return taken;
  std::string answer;
  size_t before = still->received.size();
  if (before == 0) {
    ReuseSpareBuffer(still->received, still->spare);
    still->received.clear();  // the plain bytes are appended
  }
  TlsRead read = TlsClientDecrypt(still->tls, &still->sealed, &still->sealedStart, &still->received, &answer);
  CompactSealed(*still);
  if (!SendAnswer(*still, answer)) return taken;
  ReportArrival(socket, generation, still->received.size() > before, ended || read != kTlsReadMore);
  return taken;
}

// Reads what came and runs the handlers; then the next reads are paced, if
// the connection is still the one read. Returns the bytes the network gave.
size_t ReadAndPace(SocketId socket, Win32Socket& record) {
  const unsigned generation = record.generation;
  size_t taken = 0;
  if (record.tls != nullptr && (record.state == kSocketConnected || record.handshaking)) {
    taken = HandleSealedArrival(socket, record, false);
  } else if (record.state == kSocketConnected) {
    taken = HandleArrival(socket, record, false);
  } else {
    return 0;
  }
  Win32Socket* still = Find(socket);
  if (still != nullptr && still->generation == generation && !still->handshaking) PaceReads(socket, *still);
  return taken;
}

// A tick of the rest timer: the gulp that came meanwhile. Nothing come means
// the stream paused; its next bytes are awaited as notifications again.
void HandleRestTick(SocketId socket) {
  Win32Socket* record = Find(socket);
  if (record == nullptr || !record->resting || record->state != kSocketConnected) {
    KillTimer(notifyWindow, static_cast<UINT_PTR>(socket));
    if (record != nullptr) record->resting = false;
    return;
  }
  const unsigned generation = record->generation;
  if (ReadAndPace(socket, *record) > 0) return;
  Win32Socket* still = Find(socket);
  if (still != nullptr && still->generation == generation) EndRest(socket, *still, true);
}

void HandleNotification(UINT message, WPARAM wParam, LPARAM lParam) {
  for (auto& entry : sockets) {
    Win32Socket& record = entry.second;
    if (record.message != message) continue;
    if (record.handle != static_cast<SOCKET>(wParam)) return;  // late, for a closed socket
    const SocketId socket = entry.first;
    const int error = WSAGETSELECTERROR(lParam);
    switch (WSAGETSELECTEVENT(lParam)) {
      case FD_CONNECT:
        // A second one, for a connection made at once, may come while TLS is starting.
        if (record.state != kSocketConnecting || record.tls != nullptr) return;
        if (error != 0 || MetItself(record.handle)) {
          FailConnection(record);
          return;
        }
        ReportConnected(socket, record);
        return;
      case FD_READ:
        // One queued before the rest began: the rest's tick reads.
        if (!record.resting) ReadAndPace(socket, record);
        return;
      case FD_WRITE:
        if (record.state == kSocketConnected || record.handshaking) SendQueued(record);
        return;
      case FD_CLOSE:
        EndRest(socket, record, false);
        if (record.tls != nullptr && (record.state == kSocketConnected || record.handshaking)) {
          HandleSealedArrival(socket, record, true);
        } else if (record.state == kSocketConnected) {
          HandleArrival(socket, record, true);
        }
        return;
      default:
        return;
    }
  }
}

LRESULT CALLBACK NotifyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= kFirstMessage && message <= kLastMessage) {
    HandleNotification(message, wParam, lParam);
    return 0;
  }
  if (message == WM_TIMER) {
    HandleRestTick(static_cast<SocketId>(wParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool StartWinsock() {
  if (!winsockStarted) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    winsockStarted = true;
  }
  if (notifyWindow == 0) {
    HINSTANCE instance = GetModuleHandleA(0);
    WNDCLASSA windowClass;
    ZeroMemory(&windowClass, sizeof windowClass);
    windowClass.lpfnWndProc = NotifyWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kNotifyClass;
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
    notifyWindow =
        CreateWindowExA(0, kNotifyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, instance, 0);
  }
  return notifyWindow != 0;
}

UINT NextMessage() {
  UINT message = nextMessage;
  nextMessage = nextMessage >= kLastMessage ? kFirstMessage : nextMessage + 1;
  return message;
}

// The outcome comes as a notification like any other, so that the state
// changes only while the thread pumps.
void PostFailure(Win32Socket& record, int error) {
  DropHandle(record);
  PostMessageA(notifyWindow, record.message, static_cast<WPARAM>(INVALID_SOCKET),
               WSAMAKESELECTREPLY(FD_CONNECT, error));
}

}  // namespace

// A close read takes all that is left, so a string can grow past what one read takes.
const size_t kSocketMostSpare = 2 * kMostBytesPerRead;

SocketRecord* FindSocketRecord(SocketId socket) { return Find(socket); }

SocketId SocketCreate(const SocketEvents& events) {
  SocketId socket = NextSocketId();
  sockets[socket].events = events;
  return socket;
}

void SocketDestroy(SocketId socket) {
  SocketClose(socket);
  sockets.erase(socket);
}

bool SocketConnect(SocketId socket, const std::string& host, const std::string& port) {
  Win32Socket* record = Find(socket);
  if (record == nullptr) return false;
  EndConnection(socket, *record);
  int portNumber = 0;
  if (!ParseConnectTarget(host, port, &portNumber)) return false;
  if (!StartWinsock()) return false;
  record->message = NextMessage();
  record->state = kSocketConnecting;
  sockaddr_storage address;
  int length = 0;
  if (!Resolve(host, std::to_string(portNumber), &address, &length)) {
    PostFailure(*record, WSAHOST_NOT_FOUND);
    return true;
  }
  record->handle = ::socket(address.ss_family, SOCK_STREAM, IPPROTO_TCP);
  if (record->handle == INVALID_SOCKET) {
    PostFailure(*record, WSAGetLastError());
    return true;
  }
  if (record->localPort > 0 &&
      !BindLocalPort(record->handle, address.ss_family, record->localPort)) {
    EndConnection(socket, *record);
    return false;
  }
  // A buffer refused is only slower.
  setsockopt(record->handle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kReceiveBufferBytes),
             sizeof kReceiveBufferBytes);
  int given = 0, givenLength = sizeof given;
  record->buffer = getsockopt(record->handle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&given), &givenLength) == 0 && given > 0
                       ? static_cast<size_t>(given) : kAssumedReceiveBuffer;
  // WSAAsyncSelect also makes the socket non-blocking.
  if (WSAAsyncSelect(record->handle, notifyWindow, record->message, FD_CONNECT | kConnectedEvents) != 0) {
    PostFailure(*record, WSAGetLastError());
    return true;
  }
  if (connect(record->handle, reinterpret_cast<sockaddr*>(&address), length) == 0) {
    // Made at once: report it the usual way; a second FD_CONNECT finds the state moved on.
    PostMessageA(notifyWindow, record->message, static_cast<WPARAM>(record->handle),
                 WSAMAKESELECTREPLY(FD_CONNECT, 0));
    return true;
  }
  int error = WSAGetLastError();
  if (error != WSAEWOULDBLOCK) PostFailure(*record, error);
  return true;
}

bool SocketSendData(SocketId socket, const std::string& bytes) {
  Win32Socket* record = Find(socket);
  if (record == nullptr || record->state != kSocketConnected) return false;
  // A request awaits its answer: no rest before it comes.
  record->awaited = -1;
  EndRest(socket, *record, true);
  if (record->tls == nullptr) {
    record->unsent += bytes;
  } else if (!TlsClientEncrypt(record->tls, bytes.data(), bytes.size(), &record->unsent)) {
    FailConnection(*record);
    return false;
  }
  return SendQueued(*record);
}

void SocketClose(SocketId socket) {
  Win32Socket* record = Find(socket);
  if (record != nullptr) EndConnection(socket, *record);
}

bool SocketStartTls(SocketId socket, const std::string& serverName) {
  Win32Socket* record = Find(socket);
  if (record == nullptr || record->state != kSocketConnected || record->tls != nullptr ||
      !record->received.empty() || serverName.empty()) {
    return false;
  }
  std::string hello;
  TlsClient* client = TlsClientBegin(serverName, &hello);
  if (client == nullptr) return false;
  record->tls = client;
  record->handshaking = true;
  // Busy until the handshake ends; the server's answer comes as FD_READ.
  record->state = kSocketConnecting;
  record->unsent += hello;
  SendQueued(*record);
  return true;
}
