// transfer_state.h: the transfer engine's state for the one connection, and what it needs of the window.
//
// The window (SetupMain) owns one TransferState and binds the window parts at
// construction; the engine's procedures (command channel, reply reception,
// DownloadFile) work on it. Offsets and lengths are 64-bit so that files over
// 2 GiB download and resume.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/file_pins.h"
#include "platform/file_system.h"
#include "platform/sha256.h"
#include "transfer/background_hash.h"
#include "transfer/download_figures.h"
#include "platform/socket_control.h"
#include "transfer/window_parts.h"

// The body being received.
struct ReplyBody {
  int64_t ChunkRemaining = 0;  // bytes of the current chunk still due; 0: a size line is due
  int ChunkTailDue = 0;        // of the CR LF behind a chunk's data, the characters still to drop
  bool DiscardBody = false;    // read the body, write nothing (redirects)
  // Read from the header once it is in, not again for every piece that comes.
  bool Chunked = false;        // Transfer-Encoding: chunked
  bool WithLength = false;     // a Content-Length ends the body
  FileHandle FileNumber = kNoFile;  // the open cache file
  int64_t WriteOffset = 0;     // where the next body byte goes in the cache file
  int64_t FirstOffset = 0;     // where this reply's body began: a resumed part ends there
};

// A pinned file's hash, fed with every body byte as it is written to the
// cache file, so the digest is at hand when the body ends (transfer/pinned_body.h).
struct PinnedBody {
  FilePin Pin;                  // the pin DownloadFile was given for the file
  std::unique_ptr<BackgroundHash> Hash;  // made at the first pinned file
  std::string File;             // the cache file whose bytes from 0 the hash holds
  int64_t Length = 0;           // how many of them
  bool Broken = false;          // a byte reached the file uncounted, or missed it: no match
  // A body of this DownloadFile call did not match: set where it is deleted,
  // cleared as each call starts, for the caller to say why it was not delivered.
  bool Mismatched = false;
};

// Ticks of silence after which a wait gives up.
const int16_t kTimeOutTicks = 20;

struct TransferState {
  SocketId Sock = 0;
  bool CommandComplete = false;
  // Set while the proxy tunnel reads the proxy's answer itself: the DataArrival
  // handler then leaves the bytes in the socket.
  bool HoldArrivals = false;
  // Bytes received and not yet consumed: ReceiveBuffer from ReceiveStart on.
  // Consuming moves ReceiveStart instead of copying the rest, so taking a body
  // costs linear time; the consumed front is dropped when it grows large.
  std::string ReceiveBuffer;
  size_t ReceiveStart = 0;
  int16_t TimeOutTicks = 0;
  // Ticks without progress before a wait gives up: kTimeOutTicks, or fewer for
  // a fetch ahead of its turn, which only waits where it will be done anyway.
  int16_t TimeOutLimit = kTimeOutTicks;
  // A fetch ahead of its turn asks nothing: where the engine would ask, it
  // gives the file up and sets AheadRefused (transfer/transfer_question.h).
  bool Ahead = false;
  bool AheadRefused = false;
  int64_t ExpectedLength = 0;
  std::string ReplyHeader;
  std::string RequestHost;
  std::string RequestPath;
  std::string TargetFile;
  bool ReplyDropped = false;
  // The reply was given up at its header or while it came: a header or a
  // chunk-size line past what any server sends, or a 206 for another place
  // than the file's end or 0. Not delivered; what was written stays. Set by
  // reply reception, cleared by DownloadFile before each request.
  bool ReplyAbandoned = false;
  FileHandle CloseFileNumber = kNoFile;
  ReplyBody Body;
  PinnedBody Pinned;
  DownloadFigures Figures;
  // The file bar's last repaint; each request starts it anew.
  UpdatePace FileBarShown;
  // An unattended run: the figures also go to the run's log, once a second.
  bool LogFigures = false;

  // The window's parts the engine reads and changes, bound by the window.
  WindowPart* SetTimeOut = nullptr;  // the 1000 ms timer of waits
  ProgressMeter* FileBar = nullptr;
  WindowPart* FileFigures = nullptr;  // the line under the file bar
  bool* SetupCanceled = nullptr;
  WindowPart* OfflineInstall = nullptr;
  WindowPart* DownloadOnly = nullptr;
  WindowPart* UseProxy = nullptr;
  WindowPart* ProxyHost = nullptr;
  WindowPart* ProxyPort = nullptr;
  // Switches the window to the canceled state (Abort in a download dialog).
  std::function<void()> ShowCanceledPage;
};
