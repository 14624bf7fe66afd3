// unattended_answers.cpp: the table of answers for runs without a person, and the retries it counts.
#include "app/unattended_answers.h"

#include <cstring>

#include "files/run_log.h"
#include "forms/path_input.h"
#include "forms/setup_main.h"
#include "forms/uninstall_form.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"
#include "transfer/download_file.h"
#include "wizard/run_room.h"

namespace {

void (*pauseBeforeRetry)(int milliseconds) = nullptr;
std::string lastText;
int retriesOfLast = 0;

// Retry while the same box has come back at most `retries` times, else the final answer.
int RetryThen(const std::string& text, int retries, int pauseMilliseconds, int finalAnswer) {
  if (text != lastText) {
    lastText = text;
    retriesOfLast = 0;
  }
  if (retriesOfLast < retries) {
    ++retriesOfLast;
    if (pauseBeforeRetry != nullptr) pauseBeforeRetry(pauseMilliseconds);
    return kAnswerRetry;
  }
  lastText.clear();
  retriesOfLast = 0;
  return finalAnswer;
}

int AnswerOf(const std::string& text, int style) {
  switch (style & 0x0F) {
    case kBoxAbortRetryIgnore:
      return RetryThen(text, 2, 2000, kAnswerIgnore);
    case kBoxRetryCancel:
      if (text.compare(0, NoRoomTextStart().size(), NoRoomTextStart()) == 0) return kAnswerCancel;
      return RetryThen(text, 3, 1000, kAnswerCancel);
    case kBoxYesNo:
      // A person who cancels a passive window means it.
      if (text == UiText(IDS_MISSING_FOLDER_QUESTION) || text == UiText(IDS_CANCEL_QUESTION) ||
          text == UiText(IDS_CANCEL_REMOVAL_QUESTION)) {
        return kAnswerYes;
      }
      if (text == UiText(IDS_SWITCH_TO_OFFLINE) || text == UiText(IDS_SWITCH_TO_ONLINE)) return kAnswerNo;  // the mode asked for stays
      return kAnswerNo;
    case kBoxYesNoCancel:
    case kBoxOkCancel:
      return kAnswerCancel;
    default:
      return kAnswerOk;
  }
}

const char* AnswerName(int answer) {
  switch (answer) {
    case kAnswerOk: return "OK";
    case kAnswerCancel: return "Cancel";
    case kAnswerAbort: return "Abort";
    case kAnswerRetry: return "Retry";
    case kAnswerIgnore: return "Ignore";
    case kAnswerYes: return "Yes";
    case kAnswerNo: return "No";
    default: return "?";
  }
}

}  // namespace

int UnattendedAnswer(const std::string& text, int style) { return AnswerOf(text, style); }

void LogMessageBox(const std::string& text, int, int answer) {
  LogEvent("Box \"" + text + "\": " + AnswerName(answer));
}

void SetUnattendedPause(void (*pause)(int milliseconds)) { pauseBeforeRetry = pause; }

void ResetUnattendedAnswers() {
  lastText.clear();
  retriesOfLast = 0;
}
