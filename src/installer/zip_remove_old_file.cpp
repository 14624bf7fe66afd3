// zip_remove_old_file.cpp: deleting an old file, asking the user while it is in use.
#include "installer/zip_remove_old_file.h"

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"

std::string CannotOverwriteText(const std::string& path) {
  return UiText(IDS_CANNOT_OVERWRITE, {path});
}

bool RetryWhileInUse(const std::string& path, bool noPrompt, const std::function<bool()>& attempt) {
  for (;;) {
    if (attempt()) return true;
    if (noPrompt) return false;
    int answer = ShowMessageBox(CannotOverwriteText(path), kBoxRetryCancel | kBoxIconExclamation);
    if (answer != kAnswerRetry) return false;
  }
}

bool RemoveOldFile(const std::string& path, bool noPrompt) {
  return RetryWhileInUse(path, noPrompt, [&] { return !FileExists(path) || DeleteOneFile(path); });
}
