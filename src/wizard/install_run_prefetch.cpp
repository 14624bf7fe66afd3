// install_run_prefetch.cpp: the next file of the run fetched while the writers unpack the current archive.
//
// The run stays on its one thread: once an archive's walk has handed every
// entry to its writers, the thread has nothing to do but wait for them, so it
// fetches the next file then. Only what would come whole and without a
// question is fetched ahead: a file with nothing of it in the cache, online.
// Its log lines are held until its turn. Should it want to ask anything
// (transfer/transfer_question.h), fail, be canceled or find its server silent
// for a moment, what it wrote goes and its lines are dropped, and the file is
// fetched at its turn exactly as it would have been, with its boxes then.
#include "wizard/install_run.h"

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "files/run_log.h"
#include "platform/file_system.h"
#include "text/text_helpers.h"
#include "transfer/cache_path.h"
#include "transfer/download_file.h"
#include "transfer/download_steps.h"
#include "transfer/url_text.h"

namespace {

// A server silent for this long ahead of the file's turn is left until then:
// an unreachable one costs its full wait only once.
const int16_t kTicksAhead = 2;

}  // namespace

std::function<void()> InstallRun::PrefetchOf(const RunFetch* next) {
  if (next == nullptr) return nullptr;
  const RunFetch fetch = *next;
  return [this, fetch] { Prefetch(fetch); };
}

void InstallRun::Prefetch(const RunFetch& next) {
  prefetched_ = Prefetched();
  if (Canceled() || IsChecked(transfer_.OfflineInstall) || IsChecked(transfer_.DownloadOnly)) return;
  if (!SetupSettings.PublisherKeys.empty() && next.pin.kind == kNotPinned) return;
  const std::string target = WithLeadingSlash(next.localName);
  const std::string byUrl = UrlToCachePath(UrlPathPart(next.url));
  const std::string byName = UrlToCachePath(target);
  if (byUrl.empty() || byName.empty() || FileExists(byUrl) || FileExists(byName)) return;

  const std::string heldTarget = transfer_.TargetFile;
  const int16_t heldLimit = transfer_.TimeOutLimit;
  const bool before = SetupSettings.InstallSucceeded;
  SetupSettings.InstallSucceeded = true;
  transfer_.TargetFile = target;
  transfer_.TimeOutLimit = kTicksAhead;
  transfer_.Ahead = true;
  transfer_.AheadRefused = false;
  HoldRunLog();
  const std::string received = DownloadFile(transfer_, next.url, next.pin);
  std::vector<std::string> log = TakeHeldRunLog();
  transfer_.Ahead = false;
  const bool whole = SetupSettings.InstallSucceeded && !transfer_.AheadRefused && !Canceled();
  SetupSettings.InstallSucceeded = before;
  transfer_.TargetFile = heldTarget;
  transfer_.TimeOutLimit = heldLimit;
  if (!whole) {
    // Nothing of it stood before: the cache is as it was.
    DeleteFromCache(byUrl);
    DeleteFromCache(byName);
    DeleteFromCache(received);
    return;
  }
  prefetched_.ready = true;
  prefetched_.url = next.url;
  prefetched_.localName = next.localName;
  prefetched_.received = received;
  prefetched_.log.swap(log);
}

bool InstallRun::TakePrefetched(const RunFetch& fetch, std::string* received) {
  if (!prefetched_.ready || prefetched_.url != fetch.url || prefetched_.localName != fetch.localName) return false;
  WriteRunLogLines(prefetched_.log);
  *received = prefetched_.received;
  prefetched_ = Prefetched();
  return true;
}
