// message_box_answerer.cpp: every box through one door: the rule that answers it in runs without a person, and its watcher.
#include "platform/message_box.h"

namespace {

MessageBoxAnswerer currentAnswerer = nullptr;
MessageBoxWatcher currentWatcher = nullptr;
MessageBoxWaitListener currentListener = nullptr;

int WaitForAnswer(const std::string& text, int style) {
  if (currentListener != nullptr) currentListener(true);
  int answer = ShowPlatformMessageBox(text, style);
  if (currentListener != nullptr) currentListener(false);
  return answer;
}

}  // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { currentAnswerer = answerer; }

void SetMessageBoxWatcher(MessageBoxWatcher watcher) { currentWatcher = watcher; }

void SetMessageBoxWaitListener(MessageBoxWaitListener listener) { currentListener = listener; }

int ShowMessageBox(const std::string& text, int style) {
  int answer = currentAnswerer != nullptr ? currentAnswerer(text, style) : WaitForAnswer(text, style);
  if (currentWatcher != nullptr) currentWatcher(text, style, answer);
  return answer;
}
