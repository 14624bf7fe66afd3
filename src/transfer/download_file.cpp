// download_file.cpp: DownloadFile's course: connecting, requesting, reading the outcome, finishing.
#include "transfer/download_file.h"

#include <cstdint>

#include "transfer/host_parts.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/own_module.h"
#include "text/text_helpers.h"
#include "transfer/cache_path.h"
#include "transfer/download_steps.h"
#include "files/file_modified_time.h"
#include "files/run_log.h"
#include "platform/file_times.h"
#include "transfer/http_date.h"
#include "transfer/pinned_body.h"
#include "transfer/range_refusal.h"
#include "transfer/reply_headers.h"
#include "transfer/reply_reception.h"
#include "transfer/secure_channel.h"
#include "transfer/url_text.h"

namespace {

// Such a file is never written: the call skips it as after Ignore.
bool LeavesCache(const TransferState& t) {
  return UrlToCachePath(t.TargetFile).empty() || UrlToCachePath(t.RequestPath).empty();
}

// The server's time for the file: Last-Modified, else Date; nothing without either.
void StampWithServerTime(const TransferState& t) {
  std::string when = GetHeaderValue(t.ReplyHeader, "Last-Modified");
  if (when.empty()) when = GetHeaderValue(t.ReplyHeader, "Date");
  if (when.empty()) return;
  SetFileModifiedTime(UrlToCachePath(t.RequestPath), ParseHttpDate(when));
}

// The connection for the run's target; for an https URL also the tunnel
// through the proxy and the TLS session. A certificate that does not verify
// is a failed connection like any other.
bool OpenConnection(DownloadRun& run) {
  TransferState& t = run.t;
  if (!ConnectForHTTPRequest(t, run.target)) return false;
  if (!run.secure) return true;
  if ((!run.tunnelled || OpenProxyTunnel(t, SecureServerAddress(t.RequestHost))) &&
      OpenSecureChannel(t, HostNamePart(t.RequestHost))) {
    return true;
  }
  CloseConnection(t);
  return false;
}

DownloadStep ConnectStep(DownloadRun& run) {
  TransferState& t = run.t;
  t.ReplyHeader.clear();
  t.ExpectedLength = 0;
  t.ReplyDropped = false;
  t.RequestHost = UrlHostPart(run.currentUrl);
  t.RequestPath = UrlPathPart(run.currentUrl);
  if (LeavesCache(t)) return kSkipStep;
  run.secure = UrlIsSecure(run.currentUrl);
  run.tunnelled = run.secure && !NamedProxy(t).empty();
  run.target = ConnectionTarget(t, run.secure);
  run.reused = false;
  if (OpenConnection(run)) return kRequestStep;
  // After a cancel nobody is asked; the caller notices the flag.
  return IsCanceled(t) ? kFinishStep : kUnreachableStep;
}

// A reused connection the server closed without answering, or a send the
// socket refused: worth one new connection.
bool NeedsNewConnection(const DownloadRun& run) {
  if (run.outcome == kCommandNotSent) return true;
  const TransferState& t = run.t;
  return run.reused && !t.ReplyAbandoned && run.outcome == kCommandCompleted && t.ReplyHeader.empty() &&
         !t.ReplyDropped && SocketState(t.Sock) != kSocketConnected;
}

// The server closed the connection before its reply was whole: before the
// header came, or inside a body with a length or in chunks, whose file
// reception closes only at the body's end. The bytes stay for the next run to
// resume, but this run has not got the file.
bool EndedShort(const TransferState& t) {
  if (IsCanceled(t)) return false;
  return t.ReplyHeader.empty() || t.Body.FileNumber != kNoFile;
}

DownloadStep ReadOutcome(DownloadRun& run);
DownloadStep SendAndRead(DownloadRun& run);

int64_t MillisecondOfDay(const SystemTime& t) {
  return ((int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
}

// A request takes less than a day.
int64_t MillisecondsSince(const SystemTime& start) {
  const int64_t day = 86400000;
  return (MillisecondOfDay(UtcNow()) - MillisecondOfDay(start) + day) % day;
}

// One line of the run's log per request: what came back, how much, from where on, how long it took.
void LogRequest(const DownloadRun& run, int64_t resumedFrom, const SystemTime& start) {
  if (!RunLogOpen()) return;
  const TransferState& t = run.t;
  // A status line may end in a bare LF, which the log would show as a break.
  std::string status = t.ReplyHeader.substr(0, t.ReplyHeader.find_first_of("\r\n"));
  if (status.empty()) status = "no reply";
  if (t.ReplyAbandoned) status += " (abandoned)";
  // The body bytes this reply brought; a resumed part's are told apart.
  const int64_t brought = t.Body.WriteOffset - t.Body.FirstOffset;
  std::string line = "GET " + run.currentUrl + ": " + status + ", " + std::to_string(brought) + " bytes";
  if (resumedFrom > 0) line += ", resumed from " + std::to_string(resumedFrom);
  line += ", " + std::to_string(MillisecondsSince(start)) + " ms";
  LogEvent(line);
}

DownloadStep RequestStep(DownloadRun& run) {
  TransferState& t = run.t;
  if (LeavesCache(t)) return kSkipStep;
  int64_t resumedFrom = 0, stamp = 0;
  if (!ReadFileStamp(UrlToCachePath(t.RequestPath), &resumedFrom, &stamp)) resumedFrom = 0;
  const SystemTime start = UtcNow();
  DownloadStep next = SendAndRead(run);
  LogRequest(run, resumedFrom, start);
  return next;
}

DownloadStep SendAndRead(DownloadRun& run) {
  TransferState& t = run.t;
  const std::string request = BuildRequest(t, run.secure);
  if (t.FileBar != nullptr) t.FileBar->SetValue(0);
  t.FileBarShown = UpdatePace();
  ClearDownloadFigures(t);
  t.ReplyAbandoned = false;
  // Only a body this reply writes moves them; the log counts it for this reply.
  t.Body.WriteOffset = 0;
  t.Body.FirstOffset = 0;
  run.outcome = SendCommand(t, request);
  if (NeedsNewConnection(run) && !IsCanceled(t)) {
    CloseConnectionAndFile(t);
    run.reused = false;
    if (!OpenConnection(run)) return IsCanceled(t) ? kFinishStep : kUnreachableStep;
    run.outcome = SendCommand(t, request);
  }
  if (run.outcome == kCommandNotSent) return IsCanceled(t) ? kFinishStep : kUnreachableStep;
  return ReadOutcome(run);
}

// A pinned copy the server calls whole did not match and was deleted: fetched
// whole on a new connection. One that would not go is asked about instead, or
// every new request would continue it again.
DownloadStep RefetchPinnedCopy(DownloadRun& run, const std::string& file) {
  CloseConnectionAndFile(run.t);
  if (IsCanceled(run.t)) return kFinishStep;
  return FileExists(file) ? kMismatchStep : kConnectStep;
}

// A copy that the server's file has left behind goes, and the file comes whole
// on a new connection; without the copy the next request has no range, so
// this comes once. One that would not go is not delivered instead, or every
// new request would meet it again.
DownloadStep RefetchOutdatedCopy(DownloadRun& run, const std::string& file) {
  CloseConnectionAndFile(run.t);
  DeleteOneFile(file);
  if (IsCanceled(run.t)) return kFinishStep;
  if (!FileExists(file)) return kConnectStep;
  SetupSettings.InstallSucceeded = false;
  return kFinishStep;
}

DownloadStep ReadOutcome(DownloadRun& run) {
  TransferState& t = run.t;
  // What was written stays, unstamped: its time is none of the server's, so
  // the next run's If-Range, or else the comparison, has it fetched whole.
  if (t.ReplyAbandoned) {
    SetupSettings.InstallSucceeded = false;
    return kFinishStep;
  }
  if (t.ReplyDropped) {
    const std::string file = UrlToCachePath(t.RequestPath);
    if (FileExists(file) && IsPinned(t) && !PinnedCopyHolds(t, file)) return RefetchPinnedCopy(run, file);
    if (FileExists(file)) return kFinishStep;
    // The stale copy is gone: fetch it whole on a new connection.
    CloseConnectionAndFile(t);
    return IsCanceled(t) ? kFinishStep : kConnectStep;
  }
  // Also a reply whose numbers cannot be read: nothing of it was written.
  if (IsErrorReply(t.ReplyHeader)) {
    const std::string file = UrlToCachePath(t.RequestPath);
    switch (ReadRangeRefusal(t.ReplyHeader, file)) {
      case kCopyIsOutdated:
        return RefetchOutdatedCopy(run, file);
      case kCopyIsCurrent:
        if (IsPinned(t) && !PinnedCopyHolds(t, file)) return RefetchPinnedCopy(run, file);
        return kFinishStep;
      case kNotARefusal:
      case kRefusalUnread:
        break;
    }
    SetupSettings.InstallSucceeded = false;
    return kFinishStep;
  }
  if (StatusClass(t.ReplyHeader) == '3') return kRedirectStep;
  const bool whole = run.outcome != kCommandUnfinished && !EndedShort(t);
  if (!whole) SetupSettings.InstallSucceeded = false;
  // A reply abandoned after a time-out keeps its file open, which would keep
  // the stamp off it.
  CloseConnectionAndFile(t);
  // A part cut short stays for a resume; a whole body must match its pin.
  if (whole && IsPinned(t) && !IsCanceled(t) && !BodyMatchesPin(t, UrlToCachePath(t.RequestPath))) {
    return kMismatchStep;
  }
  if (whole && IsPinned(t) && !IsCanceled(t)) LogEvent("SHA-256 of " + UrlToCachePath(t.RequestPath) + ": matches");
  StampWithServerTime(t);
  return kFinishStep;
}

DownloadStep FinishStep(DownloadRun& run) {
  TransferState& t = run.t;
  CloseConnectionAndFile(t);
  t.TargetFile = UrlToCachePath(t.TargetFile);
  run.result = UrlToCachePath(t.RequestPath);
  return kDone;
}

DownloadStep Perform(DownloadRun& run, DownloadStep step) {
  switch (step) {
    case kOfflineStep: return OfflineStep(run);
    case kConnectStep: return ConnectStep(run);
    case kRequestStep: return RequestStep(run);
    case kRedirectStep: return RedirectStep(run);
    case kFinishStep: return FinishStep(run);
    case kUnreachableStep: return UnreachableStep(run);
    case kSkipStep: return SkipStep(run);
    case kPinnedCopyStep: return PinnedCopyStep(run);
    case kMismatchStep: return MismatchStep(run);
    case kDone: break;
  }
  return kDone;
}

}  // namespace

bool IsChecked(const WindowPart* box) { return box != nullptr && box->Checked(); }

void SetChecked(WindowPart* box, bool on) {
  if (box != nullptr) box->SetChecked(on);
}

bool IsCanceled(const TransferState& t) { return t.SetupCanceled != nullptr && *t.SetupCanceled; }

std::string ProgramFolder() {
  std::string folder = DirectoryPart(OwnModulePath());
  if (folder.empty()) return folder;
  return WithTrailingBackslash(LongPathName(folder));
}

std::string ProgramFolderCopy(const DownloadRun& run) {
  if (run.programFolder.empty() || UrlToCachePath(run.t.TargetFile).empty()) return "";
  return UrlToCachePath(run.programFolder + "download" + run.t.TargetFile);
}

void CloseConnectionAndFile(TransferState& t) {
  if (SocketState(t.Sock) != kSocketClosed) CloseConnection(t);
  CloseReplyFiles(t);
}

std::string DownloadFile(TransferState& t, const std::string& url) { return DownloadFile(t, url, FilePin()); }

std::string DownloadFile(TransferState& t, const std::string& url, const FilePin& pin) {
  if (IsCanceled(t)) return "";
  t.Pinned.Pin = pin;
  t.Pinned.Mismatched = false;
  DownloadRun run(t, url, ProgramFolder());
  DownloadStep step = IsChecked(t.OfflineInstall) ? kOfflineStep : IsPinned(t) ? kPinnedCopyStep : kConnectStep;
  while (step != kDone) step = Perform(run, step);
  if (run.result.empty()) {
    LogEvent("File " + url + ": canceled");
  } else {
    LogEvent("File " + url + ": " + run.result + (FileExists(run.result) ? "" : " (missing)"));
  }
  return run.result;
}
