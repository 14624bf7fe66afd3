// zip_remove_old_file.cpp: deleting an old file, asking the user while it is in use.
#include "installer/zip_remove_old_file.h"

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/message_box.h"

std::string CannotOverwriteText(const std::string& path) {
  return "Cannot overwrite " + path + ".\r\n" +
         "This file may currently be in use by another application.\r\n" +
         "Close any applications that may be using this file\r\n" +
         "and click Retry or click Cancel to continue with installation.";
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
