// uninstall_file_removal.cpp: one file deleted, with the Retry/Cancel question while it is in use and the restart as the last way out.
#include "installer/uninstall_file_removal.h"

#include "files/run_log.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"

namespace {

// Unattended, an answerer that always retries must not hold the run for good.
const int kMostUnattendedRetries = 10;

bool DeleteEvenReadOnly(const std::string& path) {
  if (DeleteOneFile(path)) return true;
  const uint32_t attributes = ReadPathAttributes(path);
  if (attributes == kInvalidAttributes || (attributes & kAttrDirectory) || !(attributes & kAttrReadOnly))
    return false;
  // The install wrote it read-only from its archive; the record says it is ours.
  return WritePathAttributes(path, attributes & ~kAttrReadOnly) && DeleteOneFile(path);
}

std::string InUseText(const std::string& path, bool unattended) {
  return UiText(IDS_REMOVAL_IN_USE,
                {path, UiText(unattended ? IDS_REMOVAL_IN_USE_UNATTENDED : IDS_REMOVAL_IN_USE_ATTENDED)});
}

}  // namespace

FileRemoval RemoveInstalledFile(const std::string& path, bool unattended) {
  for (int retries = 0;; ++retries) {
    if (DeleteEvenReadOnly(path) || ReadPathAttributes(path) == kInvalidAttributes) return kFileRemoved;
    const bool retry = (!unattended || retries < kMostUnattendedRetries) &&
                       ShowMessageBox(InUseText(path, unattended), kBoxRetryCancel | kBoxIconExclamation) ==
                           kAnswerRetry;
    if (retry) continue;
    if (!unattended) return kFileCanceled;
    if (ScheduleDeleteAtRestart(path)) {
      LogEvent(path + " is removed when Windows next starts");
      return kFileScheduled;
    }
    return kFileStays;
  }
}
