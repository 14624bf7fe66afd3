// reply_reception.cpp: the DataArrival handler: header, local-copy check, and chunked, length or close-delimited bodies.
#include "transfer/reply_reception.h"

#include <algorithm>

#include "files/date_time.h"
#include "platform/file_system.h"
#include "platform/file_times.h"
#include "platform/tick_clock.h"
#include "transfer/cache_path.h"
#include "transfer/download_figures.h"
#include "transfer/http_date.h"
#include "transfer/pinned_body.h"
#include "transfer/receive_buffer.h"
#include "transfer/reply_headers.h"

namespace {

const int64_t kMaxOffset = INT64_MAX;
// A size line beyond this never completes (no buffer holds it) and keeps
// "size + 2" and offset sums clear of overflow.
const int64_t kMaxChunkSize = INT64_MAX / 4;
// WriteFileAt takes 32-bit counts.
const size_t kWritePiece = size_t(1) << 30;
// Longer than any server's header, or than a size line with its extensions:
// such bytes are held in memory until their end comes, so a peer that never
// ends them would grow the process without bound. curl stops at the same size.
const size_t kMostHeaderBytes = 100 * 1024;
const size_t kMostSizeLineBytes = 100 * 1024;

enum HeaderOutcome { kHeaderPending, kReplyEnded, kBodyFollows };

int64_t AddClamped(int64_t offset, size_t count) {
  uint64_t room = static_cast<uint64_t>(kMaxOffset - std::max<int64_t>(offset, 0));
  return count >= room ? kMaxOffset : offset + static_cast<int64_t>(count);
}

// The whole part of done * 100 / total without 64-bit overflow: the product
// is built bit by bit of 100, keeping quotient and remainder by total.
int64_t WholePercent(int64_t done, int64_t total) {
  if (done <= 0) return 0;
  if (done >= total) return 100;
  uint64_t divisor = static_cast<uint64_t>(total), part = static_cast<uint64_t>(done);
  uint64_t quotient = 0, remainder = 0;
  for (int bit = 6; bit >= 0; --bit) {
    quotient <<= 1;
    remainder <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++quotient;
    }
    if ((100 >> bit) & 1) {
      remainder += part;
      if (remainder >= divisor) {
        remainder -= divisor;
        ++quotient;
      }
    }
  }
  return static_cast<int64_t>(quotient);
}

void UpdateProgress(TransferState& state) {
  if (state.ExpectedLength <= 0 || state.FileBar == nullptr) return;
  // Setting Value repaints the bar; a piece of a large file mostly leaves the
  // whole percent where it was, and the repaint would show nothing new. A
  // repaint costs the window system a dozen drawing calls, so the bar moves
  // at the pace of the figures' line under it, and always to its end.
  double percent = static_cast<double>(WholePercent(state.Body.WriteOffset, state.ExpectedLength));
  if (state.FileBar->Value() == percent) return;
  if (!UpdateDue(state.FileBarShown, TickClockMs(), kFiguresShowEveryMs, percent >= 100)) return;
  state.FileBar->SetValue(percent);
}

// False when any of the bytes did not reach the file.
bool WriteAll(FileHandle file, int64_t offset, const char* data, size_t size) {
  while (size > 0) {
    size_t piece = std::min(size, kWritePiece);
    if (offset > kMaxOffset - static_cast<int64_t>(piece)) return false;
    if (!WriteFileAt(file, offset, data, static_cast<int32_t>(piece))) return false;
    offset += static_cast<int64_t>(piece);
    data += piece;
    size -= piece;
  }
  return true;
}

// Writes the bytes at WriteOffset unless the body is discarded, and counts them
// either way; a pinned file's hash takes them as they are written.
void TakeBodyBytes(TransferState& state, const char* data, size_t size) {
  if (!state.Body.DiscardBody && state.Body.FileNumber != kNoFile) {
    bool written = WriteAll(state.Body.FileNumber, state.Body.WriteOffset, data, size);
    if (IsPinned(state)) HashWrittenBytes(state, state.Body.WriteOffset, data, size, written);
  }
  state.Body.WriteOffset = AddClamped(state.Body.WriteOffset, size);
  UpdateDownloadFigures(state);
}

void EndBody(TransferState& state) {
  EndDownloadFigures(state);
  if (!state.Body.DiscardBody) CloseReplyFiles(state);
  state.CommandComplete = true;
}

// Ends the wait on a reply that cannot be taken; its held bytes go, and an
// open cache file keeps what was written for DownloadFile to close.
void AbandonReply(TransferState& state) {
  state.ReplyAbandoned = true;
  state.CommandComplete = true;
  ClearReceived(state);
}

// The reply's cache file, or "" when RequestPath would leave the cache.
std::string ReplyFile(const TransferState& state) {
  std::string file = UrlToCachePath(state.RequestPath);
  std::string root = CacheRoot();
  return file.compare(0, root.size(), root) == 0 ? file : std::string();
}

int64_t LengthOf(const std::string& file) {
  int64_t size = -1, stamp = 0;
  return ReadFileStamp(file, &size, &stamp) ? size : -1;
}

// The local copy against the reply: true when it is current (left alone) or
// stale (deleted), which ends the reply as dropped.
bool DropForLocalCopy(TransferState& state, const std::string& file) {
  std::string modified = GetHeaderValue(state.ReplyHeader, "Last-Modified");
  if (modified.empty()) return false;
  // Its length also says whether the copy is there: two looks at the file, not four.
  int64_t length = LengthOf(file);
  if (length < 0) return false;
  SystemTime written;
  DateTime copyTime = ReadLastWriteUtc(file, &written) ? SystemTimeToDateTime(written) : 0;
  bool sameTime = SameSecond(ParseHttpDate(modified), copyTime);
  bool sameLength = length == state.ExpectedLength;
  if (sameTime != sameLength) return false;
  if (!sameTime) DeleteOneFile(file);
  state.ReplyDropped = true;
  state.CommandComplete = true;
  return true;
}

// A 206 continues the file where it ends (the range we asked for) or, from 0,
// is a whole new body; bytes for any other place would leave a hole or
// overwrite good ones, so the reply ends here with nothing written.
bool DropForMisplacedRange(TransferState& state, const std::string& file) {
  int64_t first = GetContentRange(state.ReplyHeader, 0);
  if (GetStatusCode(state.ReplyHeader) != 206 || first == 0 || first == std::max<int64_t>(LengthOf(file), 0)) {
    return false;
  }
  AbandonReply(state);
  return true;
}

void OpenReplyFile(TransferState& state, const std::string& file) {
  state.Body.WriteOffset = GetContentRange(state.ReplyHeader, 0);
  state.Body.FirstOffset = state.Body.WriteOffset;
  EnsureCacheFolder(state.RequestPath);
  CloseReplyFiles(state);  // one left open by a reply that never finished
  if (state.Body.WriteOffset == 0) DeleteOneFile(file);  // fails harmlessly when there is none
  // Before the first body byte: a part that this reply continues is hashed first.
  if (IsPinned(state)) {
    if (state.Body.WriteOffset == 0) {
      StartBodyHash(state, file);
    } else {
      ResumeBodyHash(state, file, state.Body.WriteOffset);
    }
  }
  state.Body.FileNumber = OpenFileHandle(file, kOpenOrCreate, kShareReadWrite);
  StartDownloadFigures(state);
}

// Takes the header once its blank line is in; the bytes before `scanned`
// were searched by earlier events already.
HeaderOutcome TakeHeader(TransferState& state, size_t scanned) {
  state.Body.ChunkRemaining = 0;
  state.Body.ChunkTailDue = 0;
  state.Body.DiscardBody = false;
  size_t block = 0, skip = 0;
  if (!FindHeaderEnd(ReceivedData(state), ReceivedSize(state), scanned > 3 ? scanned - 3 : 0, &block, &skip)) {
    // The blank line may still be on its way just past the bound.
    if (ReceivedSize(state) <= kMostHeaderBytes + 3) return kHeaderPending;
    AbandonReply(state);
    return kReplyEnded;
  }
  if (block > kMostHeaderBytes) {
    AbandonReply(state);
    return kReplyEnded;
  }
  state.ReplyHeader.assign(ReceivedData(state), block);
  state.ExpectedLength = GetContentRange(state.ReplyHeader, 2);
  state.Body.Chunked = IsChunkedReply(state.ReplyHeader);
  state.Body.WithLength = !GetHeaderValue(state.ReplyHeader, "Content-Length").empty();
  ConsumeReceived(state, skip);

  if (!ReplyNumbersReadable(state.ReplyHeader)) {
    state.CommandComplete = true;
    return kReplyEnded;
  }
  char digit = StatusClass(state.ReplyHeader);
  if (digit == '3') {
    state.Body.DiscardBody = true;
    state.Body.WriteOffset = 0;
    state.Body.FirstOffset = 0;
  } else if (digit == '4' || digit == '5') {
    state.CommandComplete = true;
    return kReplyEnded;
  }
  if (!state.Body.DiscardBody) {
    std::string file = ReplyFile(state);
    if (file.empty()) {
      state.CommandComplete = true;
      return kReplyEnded;
    }
    if (DropForLocalCopy(state, file) || DropForMisplacedRange(state, file)) return kReplyEnded;
    OpenReplyFile(state, file);
  }
  return kBodyFollows;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The hexadecimal number at the start of a size line; extensions after ";"
// and anything else that is no digit end it.
int64_t ReadChunkSize(const char* line, size_t length) {
  int64_t size = 0;
  for (size_t i = 0; i < length && IsHexDigit(line[i]); ++i) {
    char c = line[i];
    int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    if (size > (kMaxChunkSize - digit) / 16) return kMaxChunkSize;
    size = size * 16 + digit;
  }
  return size;
}

// `scanned`: the bytes at the front that an earlier event searched for a
// size line's CR LF without finding one. A chunk's data is written as it
// comes rather than held until the whole chunk is in: a chunk may be as large
// as the file, and the bytes and offsets written are the same either way.
void TakeChunks(TransferState& state, size_t scanned) {
  ReplyBody& body = state.Body;
  if (body.ChunkRemaining < 0) body.ChunkRemaining = 0;
  if (body.ChunkTailDue < 0 || body.ChunkTailDue > 2) body.ChunkTailDue = 0;
  size_t searchFrom = body.ChunkRemaining == 0 && body.ChunkTailDue == 0 && scanned > 1 ? scanned - 1 : 0;
  while (!state.CommandComplete) {
    if (body.ChunkRemaining != 0) {
      size_t size = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(body.ChunkRemaining), ReceivedSize(state)));
      if (size == 0) return;
      TakeBodyBytes(state, ReceivedData(state), size);
      UpdateProgress(state);
      ConsumeReceived(state, size);
      body.ChunkRemaining -= static_cast<int64_t>(size);
      if (body.ChunkRemaining != 0) return;
      body.ChunkTailDue = 2;
    }
    if (body.ChunkTailDue != 0) {
      size_t drop = std::min<size_t>(static_cast<size_t>(body.ChunkTailDue), ReceivedSize(state));
      ConsumeReceived(state, drop);
      body.ChunkTailDue -= static_cast<int>(drop);
      if (body.ChunkTailDue != 0) return;
      searchFrom = 0;
    }
    size_t lineEnd = FindReceived(state, "\r\n", searchFrom);
    if (lineEnd == std::string::npos) {
      if (ReceivedSize(state) > kMostSizeLineBytes + 1) AbandonReply(state);
      return;
    }
    if (lineEnd > kMostSizeLineBytes) {
      AbandonReply(state);
      return;
    }
    body.ChunkRemaining = ReadChunkSize(ReceivedData(state), lineEnd);
    ConsumeReceived(state, lineEnd + 2);
    searchFrom = 0;
    if (body.ChunkRemaining == 0) EndBody(state);
  }
}

// A body delimited by its length or by the end of the connection: every byte
// that comes is the body's.
void TakeDelimitedBody(TransferState& state, const char* data, size_t size) {
  TakeBodyBytes(state, data, size);
  if (state.Body.WithLength) {
    // The socket spaces a slow stream's reads so as to read these as they come.
    SocketExpectBytes(state.Sock, std::max<int64_t>(state.ExpectedLength - state.Body.WriteOffset, 0));
    UpdateProgress(state);
    if (state.Body.WriteOffset >= state.ExpectedLength) EndBody(state);
  } else if (!state.Body.DiscardBody) {
    state.CloseFileNumber = state.Body.FileNumber;
  }
}

void TakeBody(TransferState& state, size_t scanned) {
  if (state.Body.Chunked) {
    TakeChunks(state, scanned);
    return;
  }
  TakeDelimitedBody(state, ReceivedData(state), ReceivedSize(state));
  ClearReceived(state);
}

void EndIfCanceled(TransferState& state) {
  if (state.SetupCanceled != nullptr && *state.SetupCanceled) {
    CloseReplyFiles(state);
    state.CommandComplete = true;
  }
}

}  // namespace

void TakeReplyData(TransferState& state, const std::string& bytes) {
  state.TimeOutTicks = 0;
  size_t scanned = ReceivedSize(state);
  // Past the header of a body that is not chunked, with nothing held back, the
  // bytes go to the file as they are: copying megabytes into the buffer only
  // to drop them again costs more than the write.
  if (!state.CommandComplete && !state.ReplyHeader.empty() && scanned == 0 && !state.Body.Chunked) {
    ClearReceived(state);
    TakeDelimitedBody(state, bytes.data(), bytes.size());
    EndIfCanceled(state);
    return;
  }
  if (state.CommandComplete) {
    // Bytes after a whole reply only wait, to go with the buffer when the next
    // request is sent; a peer that keeps sending them would grow the process
    // without end, so past the bound they are not kept.
    if (ReceivedSize(state) + bytes.size() <= kMostHeaderBytes) AppendReceived(state, bytes);
    return;
  }
  AppendReceived(state, bytes);
  if (state.ReplyHeader.empty()) {
    if (TakeHeader(state, scanned) != kBodyFollows) return;
    scanned = 0;
  }
  TakeBody(state, scanned);
  EndIfCanceled(state);
}

void CloseReplyFiles(TransferState& state) {
  if (state.Body.FileNumber != kNoFile) CloseFileHandle(state.Body.FileNumber);
  if (state.CloseFileNumber != kNoFile && state.CloseFileNumber != state.Body.FileNumber) {
    CloseFileHandle(state.CloseFileNumber);
  }
  state.Body.FileNumber = kNoFile;
  state.CloseFileNumber = kNoFile;
}
