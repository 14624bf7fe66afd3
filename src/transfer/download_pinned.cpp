// download_pinned.cpp: DownloadFile's steps for a pinned file: a matching cached copy, and a body that does not match.
#include "files/file_helpers.h"
#include "files/run_log.h"
#include "platform/file_system.h"
#include "transfer/cache_path.h"
#include "transfer/download_steps.h"
#include "transfer/pinned_body.h"
#include "transfer/url_text.h"
#include "platform/ui_text.h"

DownloadStep PinnedCopyStep(DownloadRun& run) {
  TransferState& t = run.t;
  const std::string copy = UrlToCachePath(t.TargetFile);
  // Read once either way: a part that does not match yet is continued from
  // what this read has hashed.
  if (copy.empty() || !FileExists(copy) || !CachedCopyMatchesPin(t, copy)) return kConnectStep;
  LogEvent("SHA-256 of " + copy + ": matches, current without a request");
  // The publisher's bytes are in hand: nothing the server says could add to them.
  t.RequestPath = UrlPathPart(run.currentUrl);
  return kFinishStep;
}

bool PinnedCopyHolds(TransferState& t, const std::string& file) {
  if (FileMatchesPin(t.Pinned.Pin, file)) return true;
  DeleteOneFile(file);
  return false;
}

DownloadStep MismatchStep(DownloadRun& run) {
  TransferState& t = run.t;
  LogEvent("SHA-256 of " + t.TargetFile + ": does not match; the copy is deleted");
  t.Pinned.Mismatched = true;
  CloseConnectionAndFile(t);
  // A resume must never build on these bytes.
  DeleteOneFile(UrlToCachePath(t.RequestPath));
  if (IsCanceled(t)) return kFinishStep;
  // Without the copy, Retry's request has no range: the file comes whole.
  return AskRetryIgnoreAbort(run, UiText(IDS_RETRY_PIN_MISMATCH, {t.TargetFile}));
}
