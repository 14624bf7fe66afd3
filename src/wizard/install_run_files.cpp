// install_run_files.cpp: the install run's downloads: each planned runtime file, then each selected program, fetched, its room checked, and installed in turn.
#include "wizard/install_run.h"

#include "settings/setup_settings.h"
#include "catalogue/file_pins.h"
#include "catalogue/ini_value.h"
#include "files/file_helpers.h"
#include "installer/path_macros.h"
#include "installer/program_archive.h"
#include "installer/runtime_install.h"
#include "installer/zip_archive_io.h"
#include "installer/zip_damage.h"
#include "platform/file_system.h"
#include "platform/event_loop.h"
#include "registry/registry_key_tree.h"
#include "registry/registry_ops.h"
#include "text/text_helpers.h"
#include "transfer/cache_path.h"
#include "transfer/download_file.h"
#include "transfer/download_steps.h"
#include "transfer/reply_headers.h"
#include "wizard/download_plan.h"
#include "platform/ui_text.h"

namespace {

// Every file the run fetches is a zip archive. One that came whole but does
// not open as one (a network's login page served in its place, say) was not
// delivered: the run is incomplete, and a copy in the cache goes, or the next
// run would take it as current. A part cut short stays for the next run to
// resume, and a copy beside the program is the user's own and stays.
// False when it was rejected.
bool RejectUnreadableArchive(const std::string& archive) {
  if (!FileExists(archive) || IsReadableZipArchive(archive)) return true;
  SetupSettings.InstallSucceeded = false;
  DeleteFromCache(archive);
  return false;
}

// Why a file DownloadFile did not deliver failed, from what the engine met last:
// a body that did not match its pin, an error reply, or none at all.
InstallOutcome UndeliveredOutcome(const TransferState& t, const std::string& why) {
  if (t.Pinned.Mismatched) return FailedOutcome(why, kFailurePinMismatch);
  // Offline the last reply is an earlier file's: no copy was at hand.
  if (IsChecked(t.OfflineInstall)) return FailedOutcome(why, kFailureOther);
  if (IsErrorReply(t.ReplyHeader) && StatusCodeReadable(t.ReplyHeader)) {
    const int32_t status = GetStatusCode(t.ReplyHeader);
    return FailedOutcome(why, status == 404 ? kFailureNotFound : kFailureHttpStatus, status);
  }
  return FailedOutcome(why, kFailureUnreachable);
}

}  // namespace

// The file to hand to the installers: the local name's path, or where the
// file was received when only that holds it (a redirect, or a local name that
// differs from the URL's path). "" once setup was canceled, and when nothing
// of the file may be installed.
//
// A pinned file is installed only when it was delivered, that is when its
// bytes matched; under a publisher key a file without a pin is never fetched
// and counts as not delivered, so nothing the key does not vouch for is installed.
//
// Each file's outcome is noted here, but for a cancel: the run ends there.
std::string InstallRun::FetchForInstall(const RunFetch& fetch) {
  const std::string& url = fetch.url;
  const FilePin& pin = fetch.pin;
  const bool runtimeFile = fetch.section.empty();
  transfer_.TargetFile = WithLeadingSlash(fetch.localName);
  if (!SetupSettings.PublisherKeys.empty() && pin.kind == kNotPinned) {
    SetupSettings.InstallSucceeded = false;
    lastFetch_ = FailedOutcome("the catalogue gives no hash for it, and this setup installs only files it can check",
                               kFailureOther);
    NoteFile(url, runtimeFile, lastFetch_);
    return "";
  }
  // Whether this file was delivered: DownloadFile only ever clears the flag.
  const bool before = SetupSettings.InstallSucceeded;
  SetupSettings.InstallSucceeded = true;
  std::string received;
  if (TakePrefetched(fetch, &received)) {
    // Its status line is shown for its turn all the same.
    PumpPendingEvents();
  } else {
    received = DownloadFile(transfer_, url, pin);
  }
  const bool delivered = SetupSettings.InstallSucceeded;
  SetupSettings.InstallSucceeded = before && delivered;
  if (Canceled()) return "";
  if (pin.kind != kNotPinned && !delivered) {
    lastFetch_ = UndeliveredOutcome(transfer_, "it did not arrive whole with the bytes its hash names");
    NoteFile(url, runtimeFile, lastFetch_);
    return "";
  }
  std::string archive = transfer_.TargetFile;
  if (!FileExists(archive) && !received.empty() && FileExists(received)) archive = received;
  lastFetch_ = Outcome(kOutcomeDelivered);
  if (!delivered) {
    lastFetch_ = UndeliveredOutcome(transfer_, "it could not be downloaded");
  } else if (!RejectUnreadableArchive(archive)) {
    lastFetch_ = FailedOutcome("what came is not a zip archive", kFailureDamaged);
  }
  NoteFile(url, runtimeFile, lastFetch_);
  return archive;
}

// Every later run would take the damaged copy again and fail the same way:
// it leaves the cache, so that Retry and the next run fetch it whole.
void InstallRun::ForgetDamagedArchive(const std::string& url, const std::string& archive) {
  DeleteFromCache(archive);
  for (InstallOutcome& file : files_) {
    if (file.what != url) continue;
    file.kind = kOutcomeFailed;
    file.why = "an entry of it is damaged";
    file.failure = kFailureDamaged;
  }
}

bool InstallRun::InstallRuntimeFiles(const DownloadPlan& plan) {
  view_.ShowProgressBars();
  // The file after each runtime file: the next one, then the first program's archive.
  std::vector<RunFetch> fetches;
  for (int32_t m = 0; m < plan.Length(); ++m) fetches.push_back({plan.Url[m], plan.LocalName[m], plan.Pin[m], ""});
  if (!choices_.programs.empty()) fetches.push_back(ProgramFetch(choices_.programs.front()));
  for (int32_t m = 0; m < plan.Length(); ++m) {
    view_.ShowActivity(UiText(IDS_DOWNLOADING_FILE, {plan.Url[m]}));
    std::string archive = FetchForInstall(fetches[m]);
    if (Canceled()) return false;
    if (!IsChecked(transfer_.DownloadOnly)) {
      // Its unpacked size is known now that it is at hand.
      if (!HasRoom(static_cast<size_t>(m))) return false;
      view_.ShowActivity(UiText(IDS_UNPACKING_FILE, {plan.LocalName[m]}));
      const int64_t damagedBefore = DamagedEntryCount();
      const RunFetch* next = static_cast<size_t>(m) + 1 < fetches.size() ? &fetches[m + 1] : nullptr;
      record_.NoteRuntimeInstall(PlanUrlKey(plan.Url[m]), InstallRuntimeFile(archive, plan.InstallSpec[m],
                                                                              plan.SetValue[m], PrefetchOf(next)));
      if (DamagedEntryCount() != damagedBefore) ForgetDamagedArchive(plan.Url[m], archive);
      PumpPendingEvents();
    }
    CountStep();
    if (Canceled()) return false;
  }
  return true;
}

// Read afresh for each program: the catalogue is never held in memory.
RunFetch InstallRun::ProgramFetch(int32_t number) const {
  const std::string& catalogue = cataloguePath_;
  RunFetch fetch;
  fetch.section = GetIniValue(catalogue, "Main", "Program" + std::to_string(number));
  const std::string program = GetIniValue(catalogue, fetch.section, "Program");
  fetch.url = GetIniValue(catalogue, "Main", "Host") + program;
  fetch.localName = GetIniValue(catalogue, fetch.section, "ProgramRealName", program);
  fetch.pin = GetFilePin(catalogue, program);
  return fetch;
}

bool InstallRun::InstallPrograms() {
  const std::vector<int32_t>& numbers = choices_.programs;
  for (size_t k = 0; k < numbers.size(); ++k) {
    const RunFetch fetch = ProgramFetch(numbers[k]);
    const std::string& section = fetch.section;
    const std::string& url = fetch.url;
    view_.ShowActivity(UiText(IDS_DOWNLOADING_FILE, {url}));
    std::string archive = FetchForInstall(fetch);
    if (Canceled()) return false;
    const InstallOutcome fetched = lastFetch_;
    const std::string& fetchFailure = fetched.why;
    // No archive at hand (a pinned one that did not match, one a key does not
    // vouch for, a 404, a page in its place, a part cut short): nothing of the
    // program is installed, its registry key neither, and nothing records it,
    // or the list of installed programs would name what is not on disk. An
    // archive that was not delivered but stands whole from before is installed.
    const bool atHand = !archive.empty() && FileExists(archive) &&
                        (fetchFailure.empty() || IsReadableZipArchive(archive));
    if (IsChecked(transfer_.DownloadOnly)) {
      // Its archive is what it stands for then: one that did not come fails it.
      NoteProgram(section, fetchFailure.empty() ? Outcome(kOutcomeSkipped, "only downloading") : ArchiveFailure(fetched));
    } else if (!atHand) {
      NoteProgram(section, ArchiveFailure(fetched));
    } else {
      if (!HasRoom(roomFiles_.size() - numbers.size() + k)) return false;
      RunFetch next;
      if (k + 1 < numbers.size()) next = ProgramFetch(numbers[k + 1]);
      InstallProgram(section, url, archive, fetched, PrefetchOf(k + 1 < numbers.size() ? &next : nullptr));
      PumpPendingEvents();
    }
    CountStep();
    if (Canceled()) return false;
  }
  return true;
}
